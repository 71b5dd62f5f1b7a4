/*
 * Checks how the program starts and ends. CreateForms must build the forms in a fixed order, with
 * Form21 as the main form. While the event loop runs, only that form is shown, and closing it ends
 * the loop. The file also checks the caption and outer size of two forms, and that the file named
 * by LOGO_PATH decodes to an image. Each test builds its own TApplication from a one-entry argv
 * before calling CreateForms.
 */
#include "app/shell/program.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTimer>
#include <QWidget>

#include "platform/forms/forms.h"
#include "platform/forms/jpeg_decoder.h"
#include "tests/support/scripted_dialogs.h"

#ifndef LOGO_PATH
#error LOGO_PATH must name the shipped logo
#endif

namespace {

TEST(Program, CreatesTheWindowsInOrderShowsOnlyTheMainWindowAndEndsWhenItCloses) {
  int argc = 1;
  char name[] = "rtv482_2";
  char* argv[] = {name, nullptr};
  TApplication application(argc, argv);
  CreateForms(application);

  std::vector<std::string> names;
  for (TForm* form : application.Forms()) names.push_back(form->Name());
  const std::vector<std::string> expected = {
      "Form21", "Form1",  "AboutBox", "Form16", "Form10", "Form20", "Form9",  "Form6",  "Form13",
      "Form19", "Form12", "Form11",   "Form22", "Form8",  "Form5",  "Form7",  "Form15", "Form14",
      "Form4",  "Form3",  "Form23",   "Form24", "Form17", "Form25", "Form18", "Form26", "Form27",
      "Form28", "Form29", "Form2",    "Form30", "Form31", "Form32"};
  ASSERT_EQ(names, expected);
  EXPECT_EQ(application.MainForm()->Name(), "Form21");

  std::vector<std::string> visible_while_running;
  // A zero-delay timer fires only after Run has entered the event loop, so the snapshot sees the
  // windows as they are after start-up. Closing the main form from that callback is what lets Run
  // return; without it the test would block.
  QTimer::singleShot(0, [&] {
    for (TForm* form : application.Forms())
      if (form->Widget()->isVisible()) visible_while_running.push_back(form->Name());
    application.MainForm()->Close();
  });
  application.Run();
  EXPECT_EQ(visible_while_running, std::vector<std::string>{"Form21"});
  EXPECT_TRUE(application.Terminated());
}

TEST(Program, FormsHaveTheirCaptionsAndSizes) {
  int argc = 1;
  char name[] = "rtv482_2";
  char* argv[] = {name, nullptr};
  TApplication application(argc, argv);
  CreateForms(application);
  // The indices follow the creation order asserted in the first test: [1] is Form1, [3] is Form16
  // and [19] is Form3. Reordering CreateForms shifts them.
  const TForm* test_window = application.Forms()[1];
  EXPECT_EQ(test_window->Caption(), "KVT Gruppe  Meß & Vevovizidavu - VD417 Test- und Parametrierprogramm");
  EXPECT_EQ(test_window->OuterSize(), QSize(897, 648));
  EXPECT_EQ(application.Forms()[3]->Caption(), "Warten...");
  EXPECT_EQ(application.Forms()[19]->Caption(), "VD417-Setup");
  EXPECT_EQ(application.Forms()[19]->OuterSize(), QSize(793, 658));
}

TEST(Program, ShipsALogoThatLibjpegDecodes) {
  // Only lower bounds are checked: wider than 100 and taller than 40 pixels. A failed decode gives
  // a null QImage of width 0, which fails the test.
  const QImage logo = DecodeJpegFile(LOGO_PATH);
  EXPECT_GT(logo.width(), 100);
  EXPECT_GT(logo.height(), 40);
}

}  // namespace
