// The node details window: every field of a node's last ArtPollReply, refreshed on each reply, with the
// node's indicator commands (locate on and off, mute) and a copy of the whole text to the clipboard.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "artnet/art_address_led.h"
#include "artnet/art_poll.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

namespace lumivane {

class TForm1;

class TFormNode : public vcl::TForm {
 public:
  explicit TFormNode(TForm1& main_window);

  // ---- controls ----
  vcl::TLabel* LabelNode = nullptr;        // the node's address and name
  vcl::TMemo* MemoDetails = nullptr;       // one line per field
  vcl::TLabel* LabelIndicators = nullptr;  // the indicator state of the last reply
  vcl::TSpeedButton* ButtonLocateOn = nullptr;
  vcl::TSpeedButton* ButtonLocateOff = nullptr;
  vcl::TSpeedButton* ButtonMute = nullptr;
  vcl::TSpeedButton* ButtonCopy = nullptr;

  // Shows the window for the node that sent reply from ip.
  void ShowNode(const std::string& ip, const artnet::ArtPollReply& reply);
  // Every ArtPollReply that names a node: the one the window shows (same MAC and bind index) refreshes it.
  void ReplyReceived(const std::string& ip, const artnet::ArtPollReply& reply);
  void SendLedCommand(artnet::LedCommand command);
  void ButtonCopyClick();
  // The captions in the language shown.
  void ApplyLanguage();

 private:
  void CreateControls();
  void Refresh();

  TForm1& main_;
  std::optional<artnet::ArtPollReply> reply_;
  std::string ip_;
  std::vector<std::string> lines_;
  // The indicator command sent since the last reply: that reply says whether the node took it.
  std::optional<artnet::LedCommand> asked_;
};

}  // namespace lumivane
