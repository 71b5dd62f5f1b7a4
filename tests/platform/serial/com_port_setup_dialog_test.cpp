/*
 * Drives the serial port settings dialog through its accessors: it shows the settings and port
 * list it is given, reads back typed values, follows the UI language, and enables OK only when
 * both the port and the rate are filled in. The rate field accepts digits only. A TComPort opens
 * the dialog modally, so a zero-delay timer acts on it from inside the modal loop. Screenshot
 * tests measure the port field and its popup list against the text they must show whole. A last
 * test builds a device tree in a temporary directory and checks the order that ListSerialPorts
 * returns.
 */
#include "platform/serial/com_port_setup_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QValidator>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/forms/ui_language.h"
#include "platform/serial/com_port.h"
#include "platform/serial/port_list.h"
#include <QApplication>

#include "tests/support/layout_checks.h"
#include "tests/support/qt_test_env.h"
#include "tests/support/screenshot.h"

namespace {

namespace fs = std::filesystem;

TEST(ComPortSetupDialog, ShowsTheSettingsAndTheMachinesPorts) {
  TestApplication();
  // The port list is passed in, so the box offers these two paths besides whatever else the dialog
  // adds.
  const std::vector<std::string> ports = {"/dev/ttyUSB0", "/dev/serial/by-id/usb-FTDI_1234-if00-port0"};
  const TComPortSettings s{"/dev/ttyUSB0", 56000, 7, TParityBits::Even, TStopBits::Two};
  ComPortSetupDialog dialog(s, nullptr, &ports);
  EXPECT_EQ(dialog.Settings(), s);
  // Besides the given paths the box offers COM names; COM16 is checked as one of them.
  EXPECT_GE(dialog.PortBox()->findText("COM16"), 0);
  EXPECT_GE(dialog.PortBox()->findText(QString::fromStdString(ports[1])), 0);
  EXPECT_TRUE(dialog.OkButton()->isEnabled());
}

TEST(ComPortSetupDialog, SpeaksTheProgramsLanguage) {
  TestApplication();
  const std::vector<std::string> none;
  // Finds the label that the dialog's form layout pairs with a field. With no form or no label the
  // result is an empty string, so a missing label fails the comparison instead of crashing.
  const auto labelOf = [](ComPortSetupDialog& dialog, QWidget* field) {
    const auto* form = dialog.findChild<QFormLayout*>();
    const auto* label = form != nullptr ? qobject_cast<QLabel*>(form->labelForField(field)) : nullptr;
    return label != nullptr ? label->text().toStdString() : std::string();
  };
  SetUiLanguage(UiLanguage::German);
  {
    ComPortSetupDialog dialog(TComPortSettings{}, nullptr, &none);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Einstellungen der seriellen Schnittstelle");
    EXPECT_EQ(labelOf(dialog, dialog.BaudRateBox()), "Baudrate");
  }
  SetUiLanguage(UiLanguage::English);
  ComPortSetupDialog dialog(TComPortSettings{}, nullptr, &none);
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Serial port settings");
  EXPECT_EQ(labelOf(dialog, dialog.BaudRateBox()), "Baud rate");
}

TEST(ComPortSetupDialog, TypedValuesAndTheirCheck) {
  TestApplication();
  const std::vector<std::string> none;
  ComPortSetupDialog dialog(TComPortSettings{}, nullptr, &none);
  dialog.PortBox()->setEditText("/dev/ttyACM3");
  dialog.BaudRateBox()->setEditText("250000");
  dialog.ParityBox()->setCurrentText("Mark");
  dialog.StopBitsBox()->setCurrentText("1.5");
  dialog.DataBitsBox()->setCurrentText("5");
  EXPECT_EQ(dialog.Settings(), (TComPortSettings{"/dev/ttyACM3", 250000, 5, TParityBits::Mark, TStopBits::OnePointFive}));
  // A port made only of spaces disables OK, the same as no port at all.
  dialog.PortBox()->setEditText("  ");
  EXPECT_FALSE(dialog.OkButton()->isEnabled()) << "empty port";
  dialog.PortBox()->setEditText("COM3");
  dialog.BaudRateBox()->setEditText("");
  EXPECT_FALSE(dialog.OkButton()->isEnabled()) << "empty baud rate";
  // The rate field takes digits only.
  QString typed = "96x00";
  // The cursor sits after the fifth typed character, and the validator rejects the letter
  // outright.
  int at = 5;
  EXPECT_EQ(dialog.BaudRateBox()->lineEdit()->validator()->validate(typed, at), QValidator::Invalid);
  dialog.BaudRateBox()->setEditText("9600");
  EXPECT_TRUE(dialog.OkButton()->isEnabled());
}

// Runs `act` on the modal dialog once it is shown.
void OnModalDialog(const std::function<void(ComPortSetupDialog*)>& act) {
  // A zero-delay timer fires only once an event loop runs, which here is the modal loop that
  // ShowSetupDialog enters, so the dialog is already shown.
  QTimer::singleShot(0, [act] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      // Hidden instances are passed over; only a visible settings dialog receives the action.
      if (auto* d = dynamic_cast<ComPortSetupDialog*>(w); d != nullptr && d->isVisible()) {
        act(d);
        return;
      }
    }
    ADD_FAILURE() << "no settings dialog shown";
  });
}

TEST(ComPortSetupDialog, PortTakesTheChosenSettingsOnOkOnly) {
  TestApplication();
  TComPort port;
  OnModalDialog([](ComPortSetupDialog* d) {
    d->BaudRateBox()->setEditText("14400");
    d->PortBox()->setEditText("COM4");
    d->accept();
  });
  // accept() ends the modal loop with success, so ShowSetupDialog returns true and the port takes
  // both typed values.
  EXPECT_TRUE(port.ShowSetupDialog());
  EXPECT_EQ(port.BaudRate(), 14400);
  EXPECT_EQ(port.Port(), "COM4");
  OnModalDialog([](ComPortSetupDialog* d) {
    d->BaudRateBox()->setEditText("300");
    // The rejected dialog's 300 must not reach the port, so the rate stays at the 14400 accepted
    // before.
    d->reject();
  });
  EXPECT_FALSE(port.ShowSetupDialog());
  EXPECT_EQ(port.BaudRate(), 14400);
}

// The width in which a line edit draws its text without scrolling it: its
// contents less the text margins and the 2 pixels it keeps on either side.
int UnscrolledTextWidth(const QLineEdit* edit) {
  QStyleOptionFrame option;
  option.initFrom(edit);
  option.rect = edit->contentsRect();
  // The style needs the frame width to work out the contents rectangle; a frameless edit uses
  // none.
  option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
  const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
  return contents.width() - edit->textMargins().left() - edit->textMargins().right() - 4;
}

// Pixels that the field lacks to show its whole text (the cursor's column
// included); 0 when it shows it whole.
int MissingWidth(const QLineEdit* edit) {
  // Example: text 120 pixels wide needs 121 with the cursor, so a field with 110 usable pixels
  // lacks 11.
  const int need = QFontMetrics(edit->font()).horizontalAdvance(edit->text()) + 1;
  return std::max(0, need - UnscrolledTextWidth(edit));
}

// This is the longest entry in the second machine's list and checks that the popup widens to a
// whole path.
const char* const kLongPath = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3D4-if00-port0";

TEST(ComPortSetupDialogScreenshots, ShowsAUsbPortWholeAndLongPathsWholeInTheList) {
  TestApplication();
  struct Machine {
    const char* name;
    std::vector<std::string> ports;
  };
  // The stored port is not plugged in: the field shows it as typed.
  const Machine machines[] = {{"", {"/dev/ttyS0", "/dev/ttyS1"}},
                              {"_by_id", {"/dev/ttyS0", "/dev/ttyUSB0", kLongPath}}};
  // Runs the body once per font set-up; the suffix it passes keeps the screenshot names apart.
  WithDesktopFonts([&](const std::string& suffix) {
    for (const Machine& machine : machines)
      for (UiLanguage language : {UiLanguage::German, UiLanguage::English}) {
        SetUiLanguage(language);
        // Example: the second machine in English gives com_port_setup_dialog_by_id_en followed by
        // the suffix.
        const std::string name = std::string("com_port_setup_dialog") + machine.name +
                                 (language == UiLanguage::German ? "_de" : "_en") + suffix;
        ComPortSetupDialog dialog(TComPortSettings{"/dev/ttyUSB9", 19200}, nullptr, &machine.ports);
        dialog.show();
        // The screenshot and the width checks wait until the window is exposed on screen.
        ASSERT_TRUE(PumpUntil([&] { return dialog.windowHandle() != nullptr && dialog.windowHandle()->isExposed(); }));
        SaveScreenshot(dialog, name);
        const QLineEdit* field = dialog.PortBox()->lineEdit();
        EXPECT_EQ(field->text().toStdString(), "/dev/ttyUSB9");
        EXPECT_EQ(MissingWidth(field), 0) << name;
        // A two-digit number fits as well.
        dialog.PortBox()->setEditText("/dev/ttyUSB15");
        EXPECT_EQ(MissingWidth(field), 0) << name << " /dev/ttyUSB15";

        // The list shows every path whole.
        dialog.PortBox()->showPopup();
        QAbstractItemView* list = dialog.PortBox()->view();
        ASSERT_TRUE(PumpUntil([&] { return list->isVisible(); }));
        // Scrolling to the bottom brings the last and longest path into the screenshot.
        list->scrollToBottom();
        SaveScreenshot(*list->window(), name + "_list");
        // The viewport must be at least as wide as its widest entry needs.
        EXPECT_GE(list->viewport()->width(), list->sizeHintForColumn(0)) << name;
        // The popup is closed before the dialog goes out of scope at the end of the pass.
        dialog.PortBox()->hidePopup();
      }
  });
  // The loop's last pass leaves English set, so German is set again for any dialog built
  // afterwards.
  SetUiLanguage(UiLanguage::German);
}

TEST(PortList, DevicesInNumberOrderThenStableNames) {
  // The process id in the name keeps concurrent runs from sharing one tree.
  const fs::path root = fs::temp_directory_path() / ("devroot_" + std::to_string(::getpid()));
  fs::create_directories(root / "serial" / "by-id");
  for (const char* name : {"ttyS10", "ttyS2", "ttyUSB1", "ttyUSB0", "ttyACM0", "tty1", "ttySx", "null",
                           "serial/by-id/usb-B", "serial/by-id/usb-A"})
    std::ofstream(root / name) << "";
  const auto ports = platform::serial::ListSerialPorts(root.string());
  const std::string r = root.string() + "/";
  // Expected order: the ttyS devices in number order (2 before 10), then ttyUSB, then ttyACM, then
  // the by-id names sorted. tty1, ttySx and null are left out.
  EXPECT_EQ(ports, (std::vector<std::string>{r + "ttyS2", r + "ttyS10", r + "ttyUSB0", r + "ttyUSB1", r + "ttyACM0",
                                             r + "serial/by-id/usb-A", r + "serial/by-id/usb-B"}));
  fs::remove_all(root);
  // Once the root is gone, the call yields an empty list rather than an error.
  EXPECT_TRUE(platform::serial::ListSerialPorts(root.string()).empty());
}

}  // namespace
