// The local interfaces offered for sending, and the broadcast destination of the chosen one.
#include "app/host_interfaces.h"

#include <string>

#include "app/Unit1.h"
#include "platform/udp_endpoint.h"

namespace lumivane {

std::optional<std::string> BroadcastAddress(std::string_view address, std::string_view mask) {
  const auto a = platform::ParseDottedQuad(address);
  const auto m = platform::ParseDottedQuad(mask);
  if (!a || !m) return std::nullopt;
  return platform::DottedQuad(*a | ~*m);
}

void TForm1::ListHostInterfaces() {
  const auto addresses = services_.interfaces.List();
  int n = 0;
  if (addresses) {
    for (const auto& entry : *addresses) {
      // Not connected: no address yet, or an interface that is down or has lost its link.
      if (entry.address == "0.0.0.0" || !entry.running) continue;
      const auto broadcast = BroadcastAddress(entry.address, entry.mask);
      if (!broadcast) continue;
      ++n;
      Message->Add("network card:" + std::to_string(n));
      Message->Add("IP Addr:" + entry.address);
      Message->Add("MASK Addr:" + entry.mask);
      // ComboBoxSend, Interfaces.Listed and ComboBox_IP each gain one entry per interface, in the
      // same order, because one index selects in all of them; skip an interface before this point.
      ComboBoxSend->AddItem(*broadcast);
      // BroadcastAddress has already parsed both texts, or the entry would have been skipped, so
      // both dereferences hold a value.
      Interfaces.Listed.push_back(
          {*platform::ParseDottedQuad(entry.address), *platform::ParseDottedQuad(entry.mask)});
      ComboBox_IP->AddItem("Host Address:" + entry.address + " NetMask:" + entry.mask);
    }
  }
  // The index kept from an earlier run may lie past the present list: with two entries, 2 becomes
  // 0. An empty or failed listing also ends at 0.
  if (Settings.SelectedInterfaceIndex < 0 ||
      Settings.SelectedInterfaceIndex >= static_cast<int>(ComboBox_IP->Items().size())) {
    Settings.SelectedInterfaceIndex = 0;
  }
  ComboBox_IP->SetItemIndex(Settings.SelectedInterfaceIndex);
  ComboBoxSend->SetItemIndex(Settings.SelectedInterfaceIndex);
}

void TForm1::ComboBox_IPChange() {
  ComboBoxSend->SetItemIndex(ComboBox_IP->ItemIndex());
  Settings.SelectedInterfaceIndex = ComboBox_IP->ItemIndex();
  // Written last, so a write that fails leaves the new choice in effect for this run.
  WriteInterfaceIndex();
}

}  // namespace lumivane
