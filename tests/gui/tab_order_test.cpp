// The keyboard's order through a window: read from the controls' places, not from the order they were
// made in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/qt_front_end.h"
#include "gui/tab_order.h"
#include "vcl/comctrls.h"
#include "vcl/stdctrls.h"

namespace lumivane::gui::testing {
namespace {

template <class T, class... Args>
T* Put(vcl::TForm& form, vcl::TWinControl* parent, std::string name, vcl::TBounds b, Args&&... args) {
  T* control = form.Create<T>(std::move(name), std::forward<Args>(args)...);
  control->SetParent(parent);
  control->SetBounds(b.Left, b.Top, b.Width, b.Height);
  return control;
}

std::vector<std::string> Names(const std::vector<const vcl::TControl*>& controls) {
  std::vector<std::string> names;
  for (const vcl::TControl* c : controls) names.push_back(c->Name());
  return names;
}

TEST(TabOrder, TopToBottomThenLeftToRightInsideEachContainerWhateverTheOrderOfMaking) {
  QtFrontEnd front_end;
  vcl::TApplication application(front_end);
  vcl::TForm form(application, "Form1");
  // Made in an order unlike the one on screen.
  Put<vcl::TSpeedButton>(form, &form, "below_right", {200, 300, 80, 24});
  Put<vcl::TEdit>(form, &form, "edit_of_row1", {100, 8, 120, 21});  // higher than its label by 2
  Put<vcl::TLabel>(form, &form, "label_of_row1", {8, 10, 60, 13});
  Put<vcl::TSpeedButton>(form, &form, "below_left", {8, 302, 80, 24});
  auto* group = Put<vcl::TGroupBox>(form, &form, "group", {8, 40, 300, 200});
  Put<vcl::TSpeedButton>(form, group, "in_group_second_row", {10, 60, 80, 24});
  Put<vcl::TSpeedButton>(form, group, "in_group_first_row_right", {120, 20, 80, 24});
  Put<vcl::TSpeedButton>(form, group, "in_group_first_row_left", {10, 22, 80, 24});
  // Beside the group, a little lower and taller: the same row, so after the group's controls.
  Put<vcl::TMemo>(form, &form, "tall_memo", {320, 44, 100, 250});
  // A tall picture at the top right is in the first row; the row its middle passes keeps its own.
  Put<vcl::TImage>(form, &form, "tall_picture", {760, 6, 100, 600});
  Put<vcl::TEdit>(form, &form, "beside_the_pictures_middle", {700, 300, 40, 21});
  auto* pages = Put<vcl::TPageControl>(form, &form, "pages", {440, 40, 300, 200});
  auto* first = form.Create<vcl::TTabSheet>("first_page", pages);
  auto* second = form.Create<vcl::TTabSheet>("second_page", pages);
  Put<vcl::TEdit>(form, second, "on_second_page", {10, 10, 80, 21});
  Put<vcl::TEdit>(form, first, "on_first_page", {10, 10, 80, 21});

  EXPECT_EQ(Names(TabOrder(form)),
            (std::vector<std::string>{"label_of_row1", "edit_of_row1", "tall_picture", "group",
                                      "in_group_first_row_left", "in_group_first_row_right",
                                      "in_group_second_row", "tall_memo", "pages", "first_page",
                                      "on_first_page", "second_page", "on_second_page", "below_left",
                                      "below_right", "beside_the_pictures_middle"}));
}

}  // namespace
}  // namespace lumivane::gui::testing
