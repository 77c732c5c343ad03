// Named components with an owner, published properties looked up by name, and the one door through which
// every user action reaches a handler (the application's exception guard).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vcl {

class TApplication;
struct TFont;

// The properties a class may publish for run-time lookup by name.
enum PublishedProperty : unsigned {
  kPublishesCaption = 1u << 0,
  kPublishesFont = 1u << 1,
  kPublishesColor = 1u << 2,
  kPublishesParentFont = 1u << 3,
};

class TComponent {
 public:
  TComponent(TComponent* owner, std::string name);
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  const std::string& Name() const { return name_; }
  TComponent* Owner() const { return owner_; }
  // The components this one owns, in creation order: the window's component order.
  const std::vector<std::unique_ptr<TComponent>>& Components() const { return owned_; }
  TComponent* FindComponent(std::string_view name) const;

  // Creates a component owned by this one; the owner keeps it alive, the caller keeps a plain pointer.
  template <class T, class... Args>
  T* Create(std::string name, Args&&... args) {
    auto made = std::make_unique<T>(this, std::move(name), std::forward<Args>(args)...);
    T* raw = made.get();
    owned_.push_back(std::move(made));
    return raw;
  }

  virtual std::string_view ClassName() const { return "TComponent"; }
  virtual unsigned PublishedProperties() const { return 0; }
  // One line of state for a script's dump: caption or text, items, selection, cells.
  virtual std::string Describe() const { return {}; }

  TApplication& Application() const { return *application_; }

 protected:
  // Root components (forms) name their application themselves.
  TComponent(TApplication& application, std::string name);

  // Runs a user action's handler under the application's exception guard.
  void Fire(const std::function<void()>& handler) const;

 private:
  TComponent* owner_ = nullptr;
  TApplication* application_ = nullptr;
  std::string name_;
  std::vector<std::unique_ptr<TComponent>> owned_;
};

// Run-time lookup of published properties by name.
bool HasPublishedProperty(const TComponent& component, std::string_view property);
// Sets the published property "Caption"; EPropertyError "Property Caption does not exist" when the class
// lacks it.
void SetCaptionProperty(TComponent& component, const std::string& caption);
// Writes the published property "Font"; EPropertyError when the class lacks it.
void SetFontProperty(TComponent& component, const TFont& font);

}  // namespace vcl
