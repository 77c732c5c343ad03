/*
 * Components form an ownership tree: an owner holds what its Create made, and the application
 * pointer is handed down from a root that was given it directly. Handlers reach that application's
 * exception guard through Fire. The property functions turn a name into a bit test on the class's
 * published set before they touch the control.
 */
#include "vcl/component.h"

#include "vcl/controls.h"
#include "vcl/forms.h"
#include "vcl/sysutils.h"

namespace vcl {

// Only records the owner; it is Create that puts the new component into the owner's list.
TComponent::TComponent(TComponent* owner, std::string name)
    : owner_(owner), application_(owner ? owner->application_ : nullptr), name_(std::move(name)) {}

TComponent::TComponent(TApplication& application, std::string name)
    : application_(&application), name_(std::move(name)) {}

TComponent::~TComponent() {
  // Owned components go in reverse creation order, so a later one never outlives what it was built on.
  while (!owned_.empty()) owned_.pop_back();
}

// Searches direct children only, by exact case; of two with the same name, the one created first
// wins.
TComponent* TComponent::FindComponent(std::string_view name) const {
  for (const auto& c : owned_) {
    if (c->Name() == name) return c.get();
  }
  return nullptr;
}

void TComponent::Fire(const std::function<void()>& handler) const {
  // An unset handler is skipped here, because calling an empty std::function throws and the guard
  // would show that as a message box.
  if (handler) application_->Guard(handler);
}

bool HasPublishedProperty(const TComponent& component, std::string_view property) {
  const unsigned set = component.PublishedProperties();
  if (property == "Caption") return (set & kPublishesCaption) != 0;
  if (property == "Font") return (set & kPublishesFont) != 0;
  if (property == "Color") return (set & kPublishesColor) != 0;
  if (property == "ParentFont") return (set & kPublishesParentFont) != 0;
  return false;
}

void SetCaptionProperty(TComponent& component, const std::string& caption) {
  auto* control = dynamic_cast<TControl*>(&component);
  // Being a control is not enough: a plain TControl has SetCaption but publishes nothing, so it is
  // refused too.
  if (control == nullptr || !HasPublishedProperty(component, "Caption")) {
    throw EPropertyError("Property Caption does not exist");
  }
  control->SetCaption(caption);
}

void SetFontProperty(TComponent& component, const TFont& font) {
  auto* control = dynamic_cast<TControl*>(&component);
  if (control == nullptr || !HasPublishedProperty(component, "Font")) {
    throw EPropertyError("Property Font does not exist");
  }
  control->SetFont(font);
}

}  // namespace vcl
