/*
 * Shows the last reply of one node and sends indicator commands to that node. ShowNode chooses the
 * node, and later replies replace the stored one only when they come from the same node. A sent
 * command stays pending until the next such reply, which is logged beside it. Every change of
 * reply, command or language goes through Refresh, which rebuilds the text and labels from the
 * stored state. The packet buffer, the log and the translations belong to the main window, which
 * must outlive this one.
 */
#include "artnet/node_details_window.h"

#include <utility>

#include "app/Unit1.h"
#include "app/form_builder.h"
#include "artnet/node_details.h"

namespace lumivane {

using namespace form;
using vcl::akBottom;
using vcl::akLeft;
using vcl::akRight;

namespace {

// The English names are also the keys looked up by Tr. Normal leaves the switch for the last
// return, which also covers a value outside the enumeration.
std::string_view LedCommandName(artnet::LedCommand command) {
  switch (command) {
    case artnet::LedCommand::Locate:
      return "locate";
    case artnet::LedCommand::Mute:
      return "mute";
    case artnet::LedCommand::Normal:
      break;
  }
  return "normal";
}

// The IP address is left out on purpose: a node that answers from a new address is still the same
// node, and the callers then take over that address.
bool SameNode(const artnet::ArtPollReply& a, const artnet::ArtPollReply& b) {
  return a.mac == b.mac && a.bind_index == b.bind_index;
}

}  // namespace

TFormNode::TFormNode(TForm1& main_window)
    : vcl::TForm(main_window.Application(), "FormNode"), main_(main_window) {
  // The controls have to exist first: the handlers are attached to them and ApplyLanguage sets
  // their captions.
  CreateControls();
  ButtonLocateOn->OnClick = [this] { SendLedCommand(artnet::LedCommand::Locate); };
  ButtonLocateOff->OnClick = [this] { SendLedCommand(artnet::LedCommand::Normal); };
  ButtonMute->OnClick = [this] { SendLedCommand(artnet::LedCommand::Mute); };
  ButtonCopy->OnClick = [this] { ButtonCopyClick(); };
  SetVisible(false);
  ApplyLanguage();
}

void TFormNode::CreateControls() {
  const DetailsFrame frame = MakeDetailsFrame(*this, "LabelNode", "MemoDetails", 516, 600);
  LabelNode = frame.title;
  MemoDetails = frame.text;
  LabelIndicators = FieldLabel(*this, this, "LabelIndicators", {8, 558, 744, 24}, "");
  ButtonLocateOn = Button(*this, this, "ButtonLocateOn", {8, 592, 140, 36}, "Locate on");
  ButtonLocateOff = Button(*this, this, "ButtonLocateOff", {156, 592, 140, 36}, "Locate off");
  ButtonMute = Button(*this, this, "ButtonMute", {304, 592, 140, 36}, "Mute");
  ButtonCopy = Button(*this, this, "ButtonCopy", {612, 592, 140, 36}, "Copy");
  for (vcl::TControl* c :
       std::initializer_list<vcl::TControl*>{LabelIndicators, ButtonLocateOn, ButtonLocateOff, ButtonMute}) {
    // These keep their distance from the left and bottom edges when the window is resized, while
    // the copy button follows the right edge.
    c->SetAnchors(akLeft | akBottom);
  }
  ButtonCopy->SetAnchors(akRight | akBottom);
}

void TFormNode::ApplyLanguage() {
  SetCaption(main_.Tr("Node details"));
  ButtonLocateOn->SetCaption(main_.Tr("Locate on"));
  ButtonLocateOff->SetCaption(main_.Tr("Locate off"));
  ButtonMute->SetCaption(main_.Tr("Mute"));
  ButtonCopy->SetCaption(main_.Tr("Copy"));
  // The details and the indicator label are stored as translated text, so they must be rebuilt as
  // well. Before the first ShowNode there is no reply and this does nothing.
  Refresh();
}

void TFormNode::ShowNode(const std::string& ip, const artnet::ArtPollReply& reply) {
  // The comparison needs the old reply, so it comes before the assignment. A command pending for
  // another node is dropped; opening the same node again keeps it.
  if (!reply_ || !SameNode(*reply_, reply)) asked_.reset();
  reply_ = reply;
  ip_ = ip;
  Refresh();
  main_.CenterOnScreen(*this);
  ShowWindow();
}

void TFormNode::ReplyReceived(const std::string& ip, const artnet::ArtPollReply& reply) {
  if (!reply_ || !SameNode(*reply_, reply)) return;
  reply_ = reply;
  ip_ = ip;
  // The pending command is taken before Refresh, so the label no longer says it is waiting, and a
  // further reply does not log it again.
  const std::optional<artnet::LedCommand> asked = std::exchange(asked_, std::nullopt);
  Refresh();
  if (asked) {
    // The log gives the state the node reports next to the one asked for, whether or not they
    // agree.
    const artnet::IndicatorState state = artnet::IndicatorStateOf(reply.status1);
    main_.Message->Add(main_.Tr("Node %1 shows its indicators %2 (asked: %3)", ip,
                                main_.Tr(artnet::IndicatorStateName(state)),
                                main_.Tr(LedCommandName(*asked))));
  }
}

void TFormNode::Refresh() {
  if (!reply_) return;
  // The lines are kept so that the copy button gives the same text as the memo shows.
  lines_ = artnet::NodeDetailsLines(*reply_, main_.Texts);
  MemoDetails->Clear();
  for (const std::string& line : lines_) MemoDetails->Add(line);
  LabelNode->SetCaption(ip_ + "  " + std::string(artnet::FieldText(reply_->short_name)));
  const std::string state(artnet::IndicatorStateName(artnet::IndicatorStateOf(reply_->status1)));
  LabelIndicators->SetCaption(asked_ ? main_.Tr("Indicators: %1 (sent: %2, waiting for the node's reply)",
                                                main_.Tr(state), main_.Tr(LedCommandName(*asked_)))
                                     : main_.Tr("Indicators: %1", main_.Tr(state)));
}

void TFormNode::SendLedCommand(artnet::LedCommand command) {
  if (!reply_) return;
  // The root device's indicators: a node answers for all its bind indices with one set of lights.
  const std::size_t n =
      artnet::PackArtAddressLed(command, artnet::address_led::kRootBindIndex, main_.TxPacket);
  main_.SendTxPacket(ip_, n);
  main_.Message->Add("Send To IP:" + ip_ + " Art-Net OpAddress Length:" + std::to_string(n));
  // A second command before the reply replaces the first, so the reply is set against the latest
  // one only.
  asked_ = command;
  Refresh();
}

void TFormNode::ButtonCopyClick() {
  // With no details built yet, the clipboard keeps what it holds.
  if (lines_.empty()) return;
  main_.Application().Services().SetClipboardText(artnet::NodeDetailsText(lines_));
}

}  // namespace lumivane
