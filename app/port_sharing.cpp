#include "app/port_sharing.h"

#include <algorithm>
#include <set>
#include <string>

#include "platform/dotted_quad.h"
#include "platform/shown_text.h"

namespace lumivane {

namespace {

// "python3 (process 4242)", several joined with "and"; a socket held by no process this one may look
// into is "another program".
std::string HolderNames(const std::vector<const platform::PortHolder*>& holders, const TextTable& texts) {
  std::vector<std::string> names;
  std::set<int> said;
  bool unnamed = false;
  for (const platform::PortHolder* h : holders) {
    if (!h->pid) {
      unnamed = true;
      continue;
    }
    if (!said.insert(*h->pid).second) continue;
    // A process may give itself any name, a newline among it.
    const std::string name =
        h->name.empty() ? texts.Tr("a program") : platform::ControlCharactersReplaced(h->name);
    names.push_back(texts.Tr("%1 (process %2)", name, *h->pid));
  }
  if (unnamed || names.empty()) names.push_back(texts.Tr("another program"));
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? texts.Tr(" and ") : ", ";
    text += names[i];
  }
  return text;
}

}  // namespace

std::string PortHeldLogLine(const std::vector<platform::PortHolder>& holders, bool bound,
                            const TextTable& texts) {
  std::vector<const platform::PortHolder*> everywhere;
  std::vector<const platform::PortHolder*> on_one_address;
  for (const platform::PortHolder& h : holders)
    (h.local_address == 0 ? everywhere : on_one_address).push_back(&h);

  if (!bound) {
    std::vector<const platform::PortHolder*> all = everywhere;
    all.insert(all.end(), on_one_address.begin(), on_one_address.end());
    return texts.Tr(
        "Port 6454 is held by %1, which does not share it: this program receives nothing and sends "
        "from another port",
        HolderNames(all, texts));
  }
  if (!on_one_address.empty()) {
    // A socket bound to one address wins over this one's for what is sent to that address, and hears
    // no broadcast.
    std::set<std::uint32_t> addresses;
    for (const platform::PortHolder* h : on_one_address) addresses.insert(h->local_address);
    std::string listed;
    for (const std::uint32_t a : addresses) listed += (listed.empty() ? "" : ", ") + platform::DottedQuad(a);
    return texts.Tr(
        "Port 6454 is also held on %1 by %2: replies sent to %1 reach that program, not this one; "
        "broadcasts reach only this one",
        listed, HolderNames(on_one_address, texts));
  }
  return texts.Tr(
      "Port 6454 is also held by %1: this program now receives the replies sent to this computer, "
      "and that program no longer does; broadcasts reach both",
      HolderNames(everywhere, texts));
}

}  // namespace lumivane
