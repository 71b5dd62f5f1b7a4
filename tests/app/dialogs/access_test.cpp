// Supervisor mode, the password dialog in front of the factory functions,
// and the About box.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QWidget>
#include <QTimer>

#include "tests/app/shell/program_fixture.h"

#ifndef PROGRAM_VERSION
#error PROGRAM_VERSION must give the version the program is built as
#endif

namespace {

// Fixture for the About box and for the password dialog that guards the factory settings. Its
// helpers work from zero-delay timers, because the calls they wait on only return once the dialog
// they open is closed.
class Access : public ProgramTest {
 protected:
  // A key press on the About box's OK button, as the keyboard delivers it.
  static void PressOnOk(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // sendEvent delivers the press at once, so the key handler has run when this returns and the
    // caller can read SupervisorMode straight after.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(AboutBox->OKButton->Widget(), &press);
  }

  // Runs the guarded factory-settings entry while `user` works the password dialog.
  bool FactorySettingsOpened(const std::function<void()>& user) {
    // Set by Form7's OnShow, so it is true only if the factory-settings window was really shown.
    bool opened = false;
    Form7->OnShow = [&](TObject*) {
      opened = true;
      // The close is posted rather than called, so the show finishes before the window goes away
      // again.
      QTimer::singleShot(0, [] { Form7->Close(); });
    };
    // The user's steps must be queued before the click, since the click returns only after the
    // password dialog and the window behind it are done.
    if (user) WhenPasswordDialogIsUp(user);
    service().Werkseinstellungen1->Click();
    // The handler captures `opened` by reference, so it is removed before that local goes out of
    // scope.
    Form7->OnShow = nullptr;
    return opened;
  }

  // Runs `user` once the password dialog is on the screen.
  static void WhenPasswordDialogIsUp(const std::function<void()>& user) {
    // Polls through the event loop: while Form17 is not visible, it posts itself again with zero
    // delay. `user` runs once, on the first turn that finds the dialog up.
    QTimer::singleShot(0, [user] {
      if (Form17->Visible())
        user();
      else
        WhenPasswordDialogIsUp(user);
    });
  }

  // Enters `text` and, unless `ok` is false, confirms with Button2. A failed ASSERT only leaves
  // this helper, not the test.
  static void Type(const std::string& text, bool ok = true) {
    ASSERT_TRUE(Form17->Visible());
    Form17->Edit1->SetText(text);
    if (ok) Form17->Button2->Click();
  }
};

TEST_F(Access, F10OnTheAboutBoxsOkButtonTogglesSupervisorModeAndOkClosesIt) {
  link().SupervisorMode = 1;
  // Constructing the box resets the mode, even though it was set to 1 just before.
  TAboutBox box;  // a new About box starts the program in normal mode
  EXPECT_EQ(link().SupervisorMode, 0);

  std::vector<int> modes;
  std::vector<bool> labelShown;
  // ShowAboutBox returns only after the box closes, so the presses are posted to run while it is
  // up.
  QTimer::singleShot(0, [&] {
    // Three F10 presses toggle 0 to 1, 1 to 0 and 0 to 1. A held Shift does not stop the toggle,
    // and Label1's visibility follows the mode each time.
    for (auto modifiers : {Qt::NoModifier, Qt::ShiftModifier, Qt::NoModifier}) {
      PressOnOk(Qt::Key_F10, modifiers);
      modes.push_back(link().SupervisorMode);
      labelShown.push_back(AboutBox->Label1->Visible());
    }
    // F9 is not the toggle key: the mode stays 1, giving the fourth entry of {1, 0, 1, 1}.
    PressOnOk(Qt::Key_F9);
    modes.push_back(link().SupervisorMode);
    EXPECT_TRUE(AboutBox->Visible()) << "a key does not close the box";
    AboutBox->OKButton->Click();
  });
  link().ShowAboutBox();
  EXPECT_EQ(modes, (std::vector<int>{1, 0, 1, 1}));
  EXPECT_EQ(labelShown, (std::vector<bool>{true, false, true}));
  EXPECT_FALSE(AboutBox->Visible());
}

TEST_F(Access, TheAboutBoxShowsTheProgramsVersionAndName) {
  QTimer::singleShot(0, [] { AboutBox->OKButton->Click(); });
  service().Info1->Click();
  // The caption pads the build's version string with three spaces before it and two after it.
  EXPECT_EQ(AboutBox->Version->Caption(), std::string("Version   ") + PROGRAM_VERSION + "  ");
  EXPECT_EQ(AboutBox->Version2->Caption(), "28.01.2022");
  EXPECT_EQ(AboutBox->ProductName->Caption(), "RTV482_2");
  EXPECT_FALSE(AboutBox->Label2->Visible());
  EXPECT_FALSE(AboutBox->Label4->Visible());
  EXPECT_EQ(link().GetVersionInfo("FileVersion"), PROGRAM_VERSION);
  // A version key with no entry reads as an empty string.
  EXPECT_EQ(link().GetVersionInfo("LegalTrademarks"), "");
}

TEST_F(Access, SupervisorModeOpensTheFactorySettingsWithoutAsking) {
  link().SupervisorMode = 1;
  EXPECT_TRUE(FactorySettingsOpened(nullptr));
  // In supervisor mode the dialog is never shown, yet Granted is still set to 1.
  EXPECT_FALSE(Form17->Visible());
  EXPECT_EQ(Form17->Granted, 1);
}

TEST_F(Access, TheRightPasswordOpensTheFactorySettings) {
  EXPECT_TRUE(FactorySettingsOpened([] { Type("ZQX"); }));
  EXPECT_FALSE(Form17->Visible());
  EXPECT_EQ(Form17->EnteredText, "ZQX");
}

TEST_F(Access, AWrongPasswordIsReportedAndTheDialogAsksAgain) {
  // One OK answer for each of the two error boxes, one per wrong entry.
  dialogs_.Answer(IDOK);
  dialogs_.Answer(IDOK);
  EXPECT_TRUE(FactorySettingsOpened([] {
    // The check is case-sensitive: "zqx" fails. A wrong entry empties the edit and leaves Granted
    // at 0, and the dialog stays open for another try.
    Type("zqx");
    EXPECT_EQ(Form17->Edit1->Text(), "");
    EXPECT_EQ(Form17->Granted, 0);
    Type("ZQ");
    Type("ZQX");
  }));
  ASSERT_EQ(dialogs_.Boxes().size(), 2u);
  // Only the first box is checked in detail; the second comes from "ZQ".
  EXPECT_EQ(dialogs_.Boxes()[0].request.text, "Falsches Passwort! -> Abbruch!");
  EXPECT_EQ(dialogs_.Boxes()[0].request.title, "HINWEIS");
  EXPECT_EQ(dialogs_.Boxes()[0].request.icon, BoxIcon::Error);
}

TEST_F(Access, CancellingInAnyWayOpensNothing) {
  struct Case {
    const char* name;
    int boxes;
    std::function<void()> cancel;
  };
  // `boxes` is the number of error boxes each path raises, and an OK answer is queued for each
  // one.
  const Case cases[] = {
      {"Abbrechen", 0, [] { Form17->Button1->Click(); }},
      {"Abbrechen after a wrong password", 1,
       [] {
         Type("zqx");
         Form17->Button1->Click();
       }},
      {"close box", 0, [] { Form17->Window()->close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < c.boxes; ++i) dialogs_.Answer(IDOK);
    // Granted is preset to 1 so that each cancel path can be seen resetting it to 0.
    Form17->Granted = 1;
    EXPECT_FALSE(FactorySettingsOpened(c.cancel));
    EXPECT_EQ(Form17->Granted, 0);
    EXPECT_EQ(Form17->Closed, 1);
    EXPECT_FALSE(Form17->Visible());
    // No answer is left over, so every box the case expected was actually shown.
    EXPECT_EQ(dialogs_.PendingAnswers(), 0u);
  }
}

TEST_F(Access, OtherWindowsAndTimersGoOnWhileThePasswordIsAsked) {
  link().PortUsable = 1;
  bool answered = false;
  EXPECT_TRUE(FactorySettingsOpened([&] {
    // A request of another window is served meanwhile.
    ASSERT_TRUE(link().QueueRequest(1, CMD_ADC_INFO, nullptr, 0, 0, 1));
    ASSERT_TRUE(PumpUntil([&] { return link().PendingCount == 0; }));
    answered = link().TransferFailed == 0;
    Type("ZQX");
  }));
  EXPECT_TRUE(answered);
}

TEST_F(Access, TheExpertViewAndTheWayToTheTestWindowNeedSupervisorMode) {
  service().Label7->Click();
  EXPECT_EQ(link().ExpertView, 0);
  // Without supervisor mode, neither the Label7 click nor the Alt-click on Image1 has any effect.
  service().Image1->MouseDown(TMouseButton::mbLeft, ssAlt, 5, 5);
  EXPECT_FALSE(link().Visible());

  link().SupervisorMode = 1;
  service().Image1->MouseDown(TMouseButton::mbLeft, 0, 5, 5);
  EXPECT_FALSE(link().Visible()) << "the Alt key belongs to the way";
  service().Label7->Click();
  EXPECT_EQ(link().ExpertView, 1);
  EXPECT_TRUE(service().Panel2->Visible());
  PollingActive = 1;
  // The Alt-click shows the link window and ends the polling that was marked active just before.
  service().Image1->MouseDown(TMouseButton::mbLeft, ssAlt, 5, 5);
  EXPECT_TRUE(link().Visible());
  EXPECT_EQ(PollingActive, 0);
  service().Label7->Click();
  EXPECT_EQ(link().ExpertView, 0);
  EXPECT_FALSE(service().Panel2->Visible());
}

}  // namespace
