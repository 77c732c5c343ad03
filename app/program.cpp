#include "app/program.h"

#include <exception>

#include "app/Unit1.h"
#include "artnet/node_details_window.h"
#include "rdm/Unit2.h"
#include "rdm/rdm_browser_window.h"

namespace lumivane {

Program::Program(const SystemServices& services) {
  form1_ = std::make_unique<TForm1>(services);
  // The patch window reports its own failed creation steps and always comes up.
  form2_ = std::make_unique<TForm2>(services, *form1_);
  form1_->Form2 = form2_.get();
  node_details_ = std::make_unique<TFormNode>(*form1_);
  form1_->NodeDetails = node_details_.get();
  rdm_browser_ = std::make_unique<TFormRdmInfo>(*form1_);
  form1_->RdmBrowser = rdm_browser_.get();
}

Program::~Program() {
  form1_->RdmBrowser = nullptr;
  rdm_browser_.reset();
  form1_->NodeDetails = nullptr;
  node_details_.reset();
  form1_->Form2 = nullptr;
  form2_.reset();
  form1_.reset();
}

void Program::DataReceived(std::span<const std::uint8_t> datagram, std::string_view from_ip) {
  try {
    form1_->NMUDP1DataReceived(datagram, from_ip);
  } catch (const std::exception& error) {
    try {
      form1_->ReportReceiveError(error);
    } catch (const std::exception&) {
      // No memory left even for the line: the datagram is dropped like one the queue had no room for.
    }
  }
}

}  // namespace lumivane
