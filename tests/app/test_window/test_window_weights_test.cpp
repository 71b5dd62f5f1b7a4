// The test window's weights page against the simulated device: weight reads
// once and in a loop with the weight log, zero, tare, tare by weight, the
// channel switch, the raw read; error codes, the diagnosis timer and the
// log viewer.
#include <QTimer>
#include <algorithm>
#include <regex>

#include "tests/app/test_window/test_window_fixture.h"
#include "tests/support/file_size_limit.h"

namespace {

using devsim::Fault;
using devsim::FaultKind;
using devsim::kForever;

// Every weight read in this file is answered with this text unless a test changes it. Its fields
// show up as "  12.50", "  10.00" and "   2.50", and its channel is 1.
constexpr const char* kWeightText = "G C1:+  12.50:+  10.00:+   2.50<";

// Sets the fixed weight text on device 1 before each test.
class Weights : public TestWindowTest {
 protected:
  void SetUp() override {
    TestWindowTest::SetUp();
    sim_.WithDevice(1, [](devsim::DeviceModel& m) { m.weightTextOverride = kWeightText; });
  }

  // Runs `step` every few milliseconds while the window's own loops run,
  // until it returns true.
  void WhileRunning(std::function<bool()> step) {
    // The timer is parented to the window, so it goes away with the window. It keeps firing inside
    // the window's own blocking loops, which is why WhileRunning must be set up before the
    // blocking click. It stops once step returns true.
    auto* timer = new QTimer(&link());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step] {
      if (step()) timer->stop();
    });
    timer->start();
  }

  // Lists only the weight logs in the test folder, sorted by name so that a run's order is stable.
  std::vector<std::filesystem::path> WeightLogs() const {
    std::vector<std::filesystem::path> logs;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      if (entry.path().filename().string().rfind("gewichts_log_", 0) == 0) logs.push_back(entry.path());
    std::sort(logs.begin(), logs.end());
    return logs;
  }

  // A regex for a whole weight log: the header, a start stamp, the given lines and a stop stamp. A
  // stamp is a weekday name ending in "day", a date written as dd.dd.dd, and a time.
  static std::string LogPattern(const std::string& lines) {
    const std::string longTime = R"([A-Z][a-z]+day \d\d\.\d\d\.\d\d \d\d:\d\d:\d\d)";
    return "Device - Logging\n\nStart: " + longTime + "\n\n" + lines + "\nStop: " + longTime;
  }
  // Puts a backslash in front of each regex metacharacter, so the weight text matches literally.
  // For example, "+  12.50" becomes "\+  12\.50".
  static std::string Escaped(const std::string& text) {
    return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
  }
};

TEST_F(Weights, ReadingOnceShowsTheFieldsAndLogsOneLine) {
  // With CheckBox3 ticked the read writes a weight log. The read sends one request whose data is
  // {0, 1}, channel 1 for ActiveChannel 0.
  link().CheckBox3->SetChecked(true);
  link().Button9Click(nullptr);

  EXPECT_EQ(link().Label27->Caption(), kWeightText);
  EXPECT_EQ(link().Label22->Caption(), "  12.50");
  EXPECT_EQ(link().Label24->Caption(), "  10.00");
  EXPECT_EQ(link().Label26->Caption(), "   2.50");
  EXPECT_EQ(link().Label29->Caption(), "1");
  EXPECT_EQ(link().ActiveChannel, 0);
  EXPECT_EQ(link().Button17->Caption(), "Kan.1->Kan.2");
  EXPECT_EQ(link().Label31->Caption(), "-  Kanal 1");
  EXPECT_TRUE(link().CheckBox3->Enabled());
  EXPECT_EQ(link().LoopReadActive, 0);
  const auto reads = ReceivedOf(CMD_READ_WEIGHT);
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(DataOf(reads[0]), std::vector<uint8_t>({0, 1}));

  const auto logs = WeightLogs();
  ASSERT_EQ(logs.size(), 1u);
  // The log's name holds 8 digits, then 4 digits.
  EXPECT_TRUE(std::regex_match(logs[0].filename().string(), std::regex(R"(gewichts_log_\d{8}_\d{4}\.txt)")))
      << logs[0];
  const std::string text = FileText(logs[0]);
  // The log holds exactly one timed line with the weight text.
  EXPECT_TRUE(std::regex_match(text, std::regex(LogPattern(R"(\d\d:\d\d:\d\d   )" + Escaped(kWeightText) + "\n"))))
      << text;

  // A second run, within the same minute or not, writes a log of its own.
  link().Button9Click(nullptr);
  // The second run writes a new file and leaves the first one byte for byte as it was.
  const auto both = WeightLogs();
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(FileText(logs[0]), text);
  EXPECT_EQ(FileText(both[0] == logs[0] ? both[1] : both[0]).rfind("Device - Logging\n\nStart: ", 0), 0u);
}

TEST_F(Weights, AFullDiskIsSaidOnceWhileTheLoopGoesOnAndTheLinesThatFitStay) {
  link().CheckBox3->SetChecked(true);
  // CheckBox2 makes Button9Click loop until it is unticked. Edit2 gets the value "10".
  link().CheckBox2->SetChecked(true);
  link().Edit2->SetText("10");
  dialogs_.Answer(IDOK);
  // Ends the loop after 8 reads, so the blocking click below returns.
  WhileRunning([&] {
    if (ReceivedOf(CMD_READ_WEIGHT).size() < 8) return false;
    link().CheckBox2->SetChecked(false);
    return true;
  });
  {
    // Room for the header and a line or two.
    const ScopedFileSizeLimit limit(150);
    ASSERT_TRUE(limit.Active());
    link().Button9Click(nullptr);
  }
  // Many writes fail, but only one box is shown, and the loop reaches at least 8 reads anyway.
  ASSERT_EQ(dialogs_.Boxes().size(), 1u);
  const std::string& text = dialogs_.Boxes()[0].request.text;
  EXPECT_TRUE(std::regex_match(text, std::regex("Fehler beim Schreiben der Datei \"gewichts_log_\\d{8}_\\d{4}\\.txt\"!\n" +
                                                Escaped(std::make_error_code(std::errc::file_too_large).message()))))
      << text;
  EXPECT_EQ(dialogs_.Boxes()[0].request.title, "FEHLER");
  EXPECT_GE(ReceivedOf(CMD_READ_WEIGHT).size(), 8u);
  const auto logs = WeightLogs();
  ASSERT_EQ(logs.size(), 1u);
  const std::string logText = FileText(logs[0]);
  const std::string head = R"(Device - Logging\n\nStart: [A-Z][a-z]+day \d\d\.\d\d\.\d\d \d\d:\d\d:\d\d\n\n)";
  // The log ends after its last whole line. It has no partial line and no Stop line, because those
  // did not fit.
  EXPECT_TRUE(std::regex_match(logText, std::regex(head + "(?:" + R"(\d\d:\d\d:\d\d   )" + Escaped(kWeightText) + "\n)+")))
      << logText;
  EXPECT_TRUE(link().CheckBox3->Enabled());
}

TEST_F(Weights, TheLoopReadsUntilUntickedAndAFailedCycleDoesNotEndIt) {
  // The second read goes unanswered; the loop goes on without piling up requests.
  link().CheckBox3->SetChecked(true);
  link().CheckBox2->SetChecked(true);
  link().Edit2->SetText("100");
  int mostPending = 0;
  bool loopSeenActive = false;
  bool faultInjected = false;
  std::string whileRunning;
  WhileRunning([&] {
    mostPending = std::max(mostPending, link().PendingCount);
    loopSeenActive = loopSeenActive || link().LoopReadActive == 1;
    const size_t reads = ReceivedOf(CMD_READ_WEIGHT).size();
    // Once the first read has been seen, the next read is left unanswered for both of its tries.
    if (reads == 1 && !faultInjected) {
      sim_.InjectFault(1, Fault(FaultKind::NoAnswer).On(CMD_READ_WEIGHT).Times(2));
      faultInjected = true;
    }
    if (reads < 6) return false;
    // The lines so far are in the log under its own name while the loop runs.
    const auto logs = WeightLogs();
    // Takes a copy of the log while the loop is still running, to show that its lines are written
    // as they come.
    whileRunning = logs.size() == 1 ? FileText(logs[0]) : "no single log";
    link().CheckBox2->SetChecked(false);
    return true;
  });
  link().Button9Click(nullptr);

  EXPECT_TRUE(loopSeenActive);
  EXPECT_EQ(link().LoopReadActive, 0);
  // The loop never had more than one request waiting, even while a read was failing.
  EXPECT_LE(mostPending, 1);
  EXPECT_EQ(link().PendingCount, 0);
  EXPECT_TRUE(link().CheckBox3->Enabled());
  const auto logs = WeightLogs();
  ASSERT_EQ(logs.size(), 1u);
  const std::string text = FileText(logs[0]);
  // Six sends: one request answered at once, one that failed both its tries, then answered ones.
  const std::string line = R"(\d\d:\d\d:\d\d   )" + Escaped(kWeightText) + "\n";
  std::smatch m;
  ASSERT_TRUE(std::regex_match(text, m, std::regex(LogPattern("((?:" + line + ")+)")))) << text;
  // Six sends are one answered read, two failed tries of a single read, and three more answered
  // reads, which is four lines. The bounds of 3 to 5 allow for timing.
  const auto lines = std::count(m[1].first, m[1].second, '\n');
  EXPECT_GE(lines, 3);
  EXPECT_LE(lines, 5);
  const std::string head = R"(Device - Logging\n\nStart: [A-Z][a-z]+day \d\d\.\d\d\.\d\d \d\d:\d\d:\d\d\n\n)";
  // At least two lines were already in the log while the loop ran.
  EXPECT_TRUE(std::regex_match(whileRunning, std::regex(head + "(?:" + line + "){2,}"))) << whileRunning;
}

TEST_F(Weights, TheWeightTextsChannelNumberSetsTheActiveChannel) {
  struct Case {
    const char* text;
    const char* gross;
    const char* channelLabel;
    int activeChannel;
    const char* button;
  };
  // "C2" sets channel index 1. "C7" is shown in the label but leaves the channel at 0. "ERROR" has
  // no fields, so the gross label is blank and the channel stays as it is.
  const Case cases[] = {
      {"G C2:-   1.25:+   3.00:+   4.25<", "   1.25", "2", 1, "Kan.2->Kan.1"},
      {"G C1:+   5.00:+   5.00:+   0.00<", "   5.00", "1", 0, "Kan.1->Kan.2"},
      // A channel the device cannot have, and a text without fields, change no channel.
      {"G C7:+   1.00:+   1.00:+   0.00<", "   1.00", "7", 0, "Kan.1->Kan.2"},
      {"ERROR", "", "", 0, "Kan.1->Kan.2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    sim_.WithDevice(1, [&](devsim::DeviceModel& m) { m.weightTextOverride = c.text; });
    link().Button9Click(nullptr);
    EXPECT_EQ(link().Label27->Caption(), c.text);
    EXPECT_EQ(link().Label22->Caption(), c.gross);
    EXPECT_EQ(link().Label29->Caption(), c.channelLabel);
    EXPECT_EQ(link().ActiveChannel, c.activeChannel);
    EXPECT_EQ(link().Button17->Caption(), c.button);
  }
  // The reads asked for the channel that was active at the time.
  const auto reads = ReceivedOf(CMD_READ_WEIGHT);
  // The second read asks for channel 2, because the first case made channel 2 active.
  ASSERT_EQ(reads.size(), 4u);
  EXPECT_EQ(DataOf(reads[0]), std::vector<uint8_t>({0, 1}));
  EXPECT_EQ(DataOf(reads[1]), std::vector<uint8_t>({0, 2}));
  EXPECT_EQ(DataOf(reads[2]), std::vector<uint8_t>({0, 1}));
}

TEST_F(Weights, ZeroTareAndTareByWeightSendTheirTelegrams) {
  struct Case {
    const char* name;
    std::function<void()> click;
    uint8_t command;
    std::vector<uint8_t> data;
    bool okBox;  // the device's answer is confirmed with "OK!"
  };
  // The first data byte is the channel number, counting from 1. A tare adds a second byte that
  // follows CheckBox4. A tare by weight adds the value as ASCII, with the comma turned into a
  // point.
  const std::vector<Case> cases = {
      {"zero", [&] { link().Button13Click(nullptr); }, CMD_ZERO, {1}, false},
      {"tare", [&] { link().Button14Click(nullptr); }, CMD_TARE, {1, 0}, false},
      {"tare stored",
       [&] {
         link().CheckBox4->SetChecked(true);
         link().Button14Click(nullptr);
         link().CheckBox4->SetChecked(false);
       },
       CMD_TARE,
       {1, 1},
       false},
      {"tare by weight with a decimal comma",
       [&] {
         link().Edit3->SetText("12,5");
         link().Button15Click(nullptr);
       },
       CMD_TARE_WEIGHT,
       {1, '1', '2', '.', '5'},
       true},
      {"tare by weight without decimals",
       [&] {
         link().Edit3->SetText("100");
         link().Button15Click(nullptr);
       },
       CMD_TARE_WEIGHT,
       {1, '1', '0', '0'},
       true},
      {"zero on channel 2",
       [&] {
         link().ActiveChannel = 1;
         link().Button13Click(nullptr);
         link().ActiveChannel = 0;
       },
       CMD_ZERO,
       {2},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = ReceivedOf(c.command).size();
    const size_t boxes = dialogs_.Boxes().size();
    if (c.okBox) dialogs_.Answer(IDOK);
    c.click();
    // Waits until the command has been received and the queue has drained, so that the box count
    // below is final.
    ASSERT_TRUE(PumpUntil([&] { return ReceivedOf(c.command).size() > before && link().PendingCount == 0; }));
    EXPECT_EQ(DataOf(ReceivedOf(c.command).back()), c.data);
    ASSERT_EQ(dialogs_.Boxes().size(), boxes + (c.okBox ? 1 : 0));
    if (c.okBox) {
      EXPECT_EQ(dialogs_.Boxes().back().request.text, "OK!");
    }
  }
  // The last tare by weight, "100", leaves channel 0's tare at 100.0 in the simulator.
  EXPECT_DOUBLE_EQ(sim_.Model(1).channels[0].tare, 100.0);
}

TEST_F(Weights, TareByWeightWithoutAValueAsksForOneInGerman) {
  // With Options.lang at 1, an empty value gives the German note with the title "HINWEIS", and
  // nothing is queued.
  link().Options.lang = 1;
  link().Edit3->SetText("");
  dialogs_.Answer(IDOK);
  link().Button15Click(nullptr);
  ASSERT_EQ(dialogs_.Boxes().size(), 1u);
  const MessageBoxRequest& box = dialogs_.Boxes()[0].request;
  EXPECT_EQ(box.text, "Kein Wert für Tariergewicht eingegeben! -> Abbruch!");
  EXPECT_EQ(box.title, "HINWEIS");
  EXPECT_EQ(box.icon, BoxIcon::Information);
  EXPECT_EQ(link().PendingCount, 0);
}

TEST_F(Weights, TheChannelSwitchSelectsTheOtherChannelAndMirrorsIt) {
  struct Case {
    int from;
    uint8_t sent;
    int to;
    const char* button;
    const char* label;
  };
  // ActiveChannel -1 counts as channel 1, so the switch goes to channel 2 and sends 2.
  const Case cases[] = {{0, 2, 1, "Kan.2->Kan.1", "-  Kanal 2"},
                        {1, 1, 0, "Kan.1->Kan.2", "-  Kanal 1"},
                        // A channel the window does not know counts as channel 1.
                        {-1, 2, 1, "Kan.2->Kan.1", "-  Kanal 2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("from " + std::to_string(c.from));
    link().ActiveChannel = c.from;
    const size_t before = ReceivedOf(CMD_SELECT_CHANNEL).size();
    link().Button17Click(nullptr);
    EXPECT_EQ(link().ActiveChannel, c.to);
    EXPECT_EQ(link().Button17->Caption(), c.button);
    EXPECT_EQ(link().Label31->Caption(), c.label);
    // Only the radio button of the new channel is ticked and enabled.
    EXPECT_EQ(link().RadioButton1->Checked(), c.to == 0);
    EXPECT_EQ(link().RadioButton1->Enabled(), c.to == 0);
    EXPECT_EQ(link().RadioButton2->Checked(), c.to == 1);
    EXPECT_EQ(link().RadioButton2->Enabled(), c.to == 1);
    ASSERT_TRUE(PumpUntil([&] { return ReceivedOf(CMD_SELECT_CHANNEL).size() > before; }));
    EXPECT_EQ(DataOf(ReceivedOf(CMD_SELECT_CHANNEL).back()), std::vector<uint8_t>({c.sent}));
  }
  // The last case leaves the simulated device on channel 2.
  EXPECT_EQ(sim_.Model(1).activeChannel, 2);
}

TEST_F(Weights, TheChannelSwitchDuringTheLoopGoesOnReadingTheNewChannel) {
  // The device names the channel it was asked for in its weight text.
  sim_.WithDevice(1, [](devsim::DeviceModel& m) { m.weightTextOverride.clear(); });
  link().CheckBox2->SetChecked(true);
  link().Edit2->SetText("0");
  bool switched = false;
  WhileRunning([&] {
    const auto reads = ReceivedOf(CMD_READ_WEIGHT);
    if (!switched && reads.size() >= 2) {
      switched = true;
      // Clicking the switch inside the running loop starts the loop again on the new channel.
      link().Button17Click(nullptr);  // runs the loop anew inside
      return false;
    }
    // Stops once at least four reads have been made and the newest one asked for channel 2, {0,
    // 2}.
    if (switched && !reads.empty() && DataOf(reads.back()) == std::vector<uint8_t>({0, 2}) && reads.size() >= 4) {
      link().CheckBox2->SetChecked(false);
      return true;
    }
    return false;
  });
  link().Button9Click(nullptr);
  EXPECT_TRUE(switched);
  EXPECT_FALSE(link().CheckBox2->Checked());
  EXPECT_EQ(link().LoopReadActive, 0);
  const auto selects = ReceivedOf(CMD_SELECT_CHANNEL);
  // One switch means one select frame, with data {2}.
  ASSERT_EQ(selects.size(), 1u);
  EXPECT_EQ(DataOf(selects[0]), std::vector<uint8_t>({2}));
  EXPECT_EQ(DataOf(ReceivedOf(CMD_READ_WEIGHT).back()), std::vector<uint8_t>({0, 2}));
}

TEST_F(Weights, TheRawReadShowsBothChannelsAndEndsOnAFailure) {
  sim_.WithDevice(1, [](devsim::DeviceModel& m) { m.weightTextOverride.clear(); });
  link().Button20Click(nullptr);
  const std::string text = link().Label27->Caption();
  EXPECT_EQ(text.rfind("G C1:", 0), 0u) << text;
  EXPECT_NE(text.find(": C2:"), std::string::npos) << text;
  // A raw read sends {0x0A, 0}, and the text shows both channels, "C1" and then "C2".
  EXPECT_EQ(DataOf(ReceivedOf(CMD_READ_WEIGHT).back()), std::vector<uint8_t>({0x0A, 0}));

  // In a loop, until unticked.
  link().CheckBox1->SetChecked(true);
  WhileRunning([&] {
    if (ReceivedOf(CMD_READ_WEIGHT).size() < 4) return false;
    link().CheckBox1->SetChecked(false);
    return true;
  });
  link().Button20Click(nullptr);
  EXPECT_GE(ReceivedOf(CMD_READ_WEIGHT).size(), 4u);

  // A failed read ends the loop.
  link().CheckBox1->SetChecked(true);
  sim_.InjectFault(1, Fault(FaultKind::NoAnswer).On(CMD_READ_WEIGHT).Times(kForever));
  const size_t before = ReceivedOf(CMD_READ_WEIGHT).size();
  link().Button20Click(nullptr);
  // A read that is never answered costs exactly two sends, one request with its two tries, and
  // then the loop ends. CheckBox1 stays ticked.
  EXPECT_EQ(ReceivedOf(CMD_READ_WEIGHT).size(), before + 2);
  EXPECT_TRUE(link().CheckBox1->Checked());
}

TEST_F(Weights, TheErrorBytesOpenTheErrorWindowOnlyAfterAGoodRead) {
  sim_.WithDevice(1, [](devsim::DeviceModel& m) { m.errorCodes = {0x12, 0x34}; });
  link().Label8Click(nullptr);
  // The error codes are shown as two-digit hex separated by spaces, and Form11 opens.
  EXPECT_EQ(link().Label9->Caption(), "12 34");
  EXPECT_TRUE(Form11->Visible());
  Form11->Hide();

  // Both tries of the read fail. The failure is counted, and Form11 stays closed.
  sim_.InjectFault(1, Fault(FaultKind::NoAnswer).On(CMD_ERROR_CODES).Times(2));
  link().Label8Click(nullptr);
  EXPECT_EQ(link().TransferFailed, 1);
  EXPECT_FALSE(Form11->Visible());

  // Clearing the codes empties the label at once, and the device's codes become zero once the
  // request has gone out.
  link().Rcksetzen1Click(nullptr);
  EXPECT_EQ(link().Label9->Caption(), "");
  ASSERT_TRUE(PumpUntil([&] { return sim_.Model(1).errorCodes[0] == 0 && link().PendingCount == 0; }));
  link().Lesen1Click(nullptr);
  EXPECT_EQ(link().Label9->Caption(), "00 00");
}

TEST_F(Weights, TheDiagnosisTimerAsksAnIdleLinkEveryTickAndABusyOneEveryThirdTick) {
  auto errorReads = [&] { return ReceivedOf(CMD_ERROR_CODES).size(); };
  // With an idle link, every tick reads the error codes.
  link().Timer5Timer(nullptr);
  EXPECT_EQ(errorReads(), 1u);

  // A request waits in the queue while its tick is held back.
  ASSERT_TRUE(link().QueueRequest(1, CMD_ADC_INFO, nullptr, 0, 0, 1));
  link().Timer1->SetEnabled(false);
  // While a request is held in the queue, the first two ticks skip the read.
  link().Timer5Timer(nullptr);
  link().Timer5Timer(nullptr);
  EXPECT_EQ(link().PendingCount, 1);
  EXPECT_EQ(errorReads(), 1u);
  // The third busy tick reads, and the queue empties.
  link().Timer5Timer(nullptr);  // the third busy tick reads, and the queue empties
  EXPECT_EQ(errorReads(), 2u);
  EXPECT_EQ(link().PendingCount, 0);
  link().Timer5Timer(nullptr);  // idle again
  EXPECT_EQ(errorReads(), 3u);
}

TEST_F(Weights, TheLogViewerShowsAChosenFile) {
  // The file has a long line and no final line break, so the viewer's text must match the file
  // byte for byte.
  std::string content = "Device - Logging\n\n" + std::string(600, 'x') + "\nlast line without break";
  {
    std::ofstream out(dir_ / "trace.txt", std::ios::binary);
    out << content;
  }
  dialogs_.ChooseFile((dir_ / "trace.txt").string());
  // The open dialog starts in "." with the "Text-Log|*.txt" filter at index 0.
  link().Logdateianzeigen1Click(nullptr);
  ASSERT_EQ(dialogs_.FileDialogs().size(), 1u);
  const FileDialogRequest& request = dialogs_.FileDialogs()[0];
  EXPECT_FALSE(request.save);
  EXPECT_EQ(request.filter, "Text-Log|*.txt");
  EXPECT_EQ(request.filter_index, 0);
  EXPECT_EQ(request.initial_dir, ".");
  auto* viewer = Form20->findChild<TRichEdit*>(QStringLiteral("RichEdit1"));
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->Text(), content);
  EXPECT_TRUE(Form20->Visible());
  EXPECT_TRUE(dialogs_.Boxes().empty());

  // A cancelled dialog keeps the name chosen before.
  dialogs_.ChooseFile(std::nullopt);
  // When the dialog is cancelled, the file chosen before is kept, its text stays in the viewer,
  // and no box is shown.
  link().Logdateianzeigen1Click(nullptr);
  EXPECT_EQ(viewer->Text(), content);
  EXPECT_TRUE(dialogs_.Boxes().empty());
}

TEST_F(Weights, TheLogViewerWithoutAFileAsksAndReportsWhatItCannotOpen) {
  // "Yes, cancel": nothing more happens.
  dialogs_.ChooseFile(std::nullopt);
  // Answering "Yes" to the question ends the command after one dialog and one box.
  dialogs_.Answer(IDYES);
  link().Logdateianzeigen1Click(nullptr);
  ASSERT_EQ(dialogs_.Boxes().size(), 1u);
  EXPECT_EQ(dialogs_.Boxes()[0].request.text, "Es wurde keine Datei gewählt! -> Abbruch?");
  EXPECT_EQ(dialogs_.Boxes()[0].request.title, "FRAGE");
  EXPECT_EQ(dialogs_.Boxes()[0].request.buttons, BoxButtons::YesNo);
  EXPECT_EQ(dialogs_.FileDialogs().size(), 1u);
  EXPECT_FALSE(Form20->Visible());

  // "No": the dialog once more, and a second empty choice is reported.
  dialogs_.ChooseFile(std::nullopt);
  // "No" brings the dialog back. A second empty choice is reported with an error box, so the
  // totals reach 3 dialogs and 3 boxes.
  dialogs_.Answer(IDNO);
  dialogs_.ChooseFile(std::nullopt);
  dialogs_.Answer(IDOK);
  link().Logdateianzeigen1Click(nullptr);
  EXPECT_EQ(dialogs_.FileDialogs().size(), 3u);
  ASSERT_EQ(dialogs_.Boxes().size(), 3u);
  EXPECT_EQ(dialogs_.Boxes()[2].request.title, "FEHLER");
  EXPECT_EQ(dialogs_.Boxes()[2].request.icon, BoxIcon::Error);
  EXPECT_FALSE(Form20->Visible());

  // A file that is not there.
  dialogs_.ChooseFile((dir_ / "missing.txt").string());
  // A chosen file that does not exist is reported by name, and the viewer stays hidden.
  dialogs_.Answer(IDOK);
  link().Logdateianzeigen1Click(nullptr);
  ASSERT_EQ(dialogs_.Boxes().size(), 4u);
  EXPECT_NE(dialogs_.Boxes()[3].request.text.find("missing.txt"), std::string::npos);
  EXPECT_FALSE(Form20->Visible());
}

}  // namespace
