// The start of the program at the main window's first activation and its
// end by "Beenden", the close box and the test window: the files it reads
// and writes, the port, and what the device sees.
#include <QFile>
#include <QMainWindow>
#include <algorithm>
#include <filesystem>

#include "tests/app/shell/program_fixture.h"

namespace {

using Request = std::vector<uint8_t>;

// The whole ini the program writes when it starts without one. Every key has its default, the
// sections come in the order COM, ADC, RTV482, DEVICES, and only dev_1 is 1. Several tests compare
// the file with it byte for byte.
const char* const kFreshIni =
    "[COM]\nvd417_adr=1\nauto_baud=0\nstx_etx=1\ncsum=1\npb=0\nstart_brdcast=0\nget_diag=0\ndiag_interval=5000\n"
    "rs232_logging=0\nrs485=0\ncheck_connect=0\nsetup_reconnect=0\n"
    "[ADC]\nsdcont=0\nsdcont_avg=1\nsdcont_avg_time=250\nbtncont=0\ncal_null_pkt=0\ncal_end_pkt=2\n"
    "[RTV482]\nbutton_tar_null=0\nbrutto_netto_mode=0\nlang=0\n"
    "[DEVICES]\ndev_1=1\ndev_2=0\ndev_3=0\ndev_4=0\ndev_5=0\ndev_6=0\ndev_7=0\ndev_8=0\ndev_9=0\ndev_10=0\n"
    "dev_11=0\ndev_12=0\ndev_13=0\ndev_14=0\ndev_15=0\ndev_16=0\n";

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class StartAndEnd : public ProgramTest {};

TEST_F(StartAndEnd, WithoutSettingsFilesBeendenWritesBothWithTheDefaultsAndReleasesTheDevice) {
  Start();
  // Both windows' status bars show the interface type after the start.
  EXPECT_EQ(link().StatusBar1->Panel(0).Text, "RS232");
  EXPECT_EQ(service().StatusBar1->Panel(0).Text, "RS232");
  EXPECT_EQ(link().DeviceAddress, 1);
  // The start does not create the ini; the file appears only when the program ends.
  EXPECT_FALSE(QFile::exists(QString::fromStdString(IniPath())));
  // Clearing the simulator log leaves only the requests sent by the end sequence.
  sim_.Log().Clear();

  service().Button2Click(nullptr);

  EXPECT_EQ(ReadFile(IniPath()), kFreshIni);
  const std::string com = ReadFile(Path("rs232.ini"));
  EXPECT_TRUE(Contains(com, "[ComPort]")) << com;
  EXPECT_TRUE(Contains(com, "Port=COM1")) << com;
  EXPECT_TRUE(Contains(com, "BaudRate=9600")) << com;
  // The device's output is held on the way out and its value stream started at the end.
  EXPECT_EQ(ReceivedRequests(), (std::vector<Request>{{CMD_HOLD_CYCLIC, 0}, {CMD_VALUE_STREAM, 1, 2}}));
  // SettingsStored becomes 1. The test-window case shows that a later end then does not write the
  // files again.
  EXPECT_EQ(link().SettingsStored, 1);
  EXPECT_FALSE(service().Visible());
  // No message box may appear on an end without errors.
  EXPECT_TRUE(dialogs_.Boxes().empty());
}

// One way to end the program. Each must have the same effects as Button2Click.
struct EndCase {
  const char* name;
  std::function<void(TForm21&)> end;
};

// gtest uses this to print the parameter by its name instead of as raw bytes.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class EndsOfTheProgram : public ProgramTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndsOfTheProgram, EndTheProgramLikeTheButton) {
  Start();
  EXPECT_TRUE(service().Beenden1->Enabled());
  sim_.Log().Clear();
  // Runs the case's end action: either a click on the Beenden menu entry, or closing the Qt
  // window, which goes through the close box.
  GetParam().end(service());
  EXPECT_EQ(ReadFile(IniPath()), kFreshIni);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(Path("rs232.ini"))));
  EXPECT_EQ(ReceivedRequests(), (std::vector<Request>{{CMD_HOLD_CYCLIC, 0}, {CMD_VALUE_STREAM, 1, 2}}));
  EXPECT_FALSE(service().Visible());
}

// The last lambda names each instantiated test after its case, giving the suffixes menu and
// closebox.
INSTANTIATE_TEST_SUITE_P(MenuEntryAndCloseBox, EndsOfTheProgram,
                         ::testing::Values(EndCase{"menu", [](TForm21& w) { w.Beenden1->Click(); }},
                                           EndCase{"closebox", [](TForm21& w) { w.Window()->close(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartAndEnd, ClosingTheWindowBeforeTheProgramStartedStoresNothing) {
  // Start is never called, so the window has had no first activation. Close must leave the ini
  // exactly as written, create no rs232.ini and send nothing to the device.
  WriteFile(IniPath(), "[COM]\nvd417_adr=9\n");
  service().Close();
  EXPECT_EQ(ReadFile(IniPath()), "[COM]\nvd417_adr=9\n");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("rs232.ini"))));
  EXPECT_TRUE(Received().empty());
}

TEST_F(StartAndEnd, AnExistingIniKeepsItsForeignLinesAndGetsTheForcedValuesBack) {
  // The file has a comment line, an unknown COM key, a foreign section, and forced keys set
  // against their defaults. This shows the store keeping the first three while setting the forced
  // keys back.
  WriteFile(IniPath(),
            "; site: Halle 3\n[COM]\nvd417_adr=1\nauto_baud=1\nstx_etx=0\ncsum=0\ncheck_connect=1\nremark=spare\n"
            "[ADC]\nsdcont=1\nbtncont=1\n[Local]\nprinter=none\n");
  Start();
  // After the start both entries are hidden. The entry for check_connect=1 is still checked,
  // though the Options field reads 0.
  EXPECT_FALSE(service().AutomatischeBaudratenerkennung1->Visible());
  EXPECT_FALSE(service().AutomatischeBaudratenerkennung1->Checked());
  EXPECT_FALSE(service().CheckConnect1->Visible());
  EXPECT_TRUE(service().CheckConnect1->Checked());
  EXPECT_EQ(link().Options.check_connect, 0);

  service().Button2Click(nullptr);
  const std::string ini = ReadFile(IniPath());
  // The file's order and foreign lines are kept. Forced values are replaced in place (auto_baud=0,
  // stx_etx=1, csum=1, check_connect=0), and remark=spare stays after them.
  EXPECT_TRUE(Contains(ini, "; site: Halle 3\n[COM]\nvd417_adr=1\nauto_baud=0\nstx_etx=1\ncsum=1\ncheck_connect=0\n"
                            "remark=spare\n"))
      << ini;
  // sdcont and btncont are written back as 0, though the file had them at 1.
  EXPECT_TRUE(Contains(ini, "[ADC]\nsdcont=0\nbtncont=0\n")) << ini;
  EXPECT_TRUE(Contains(ini, "[Local]\nprinter=none\n")) << ini;
}

TEST_F(StartAndEnd, SettingsAreStoredOnceWhenTheTestWindowWasClosedFirst) {
  Start();
  link().Show();
  // Closing the test window stores the settings by itself.
  link().Close();
  ASSERT_EQ(link().SettingsStored, 1) << "closing the test window stores the settings";
  const std::string stored = ReadFile(IniPath());
  EXPECT_EQ(stored, kFreshIni);

  // Changes after the store do not reach the file any more.
  link().Options.lang = 1;
  link().Options.vd417_adr = 5;
  std::filesystem::remove(Path("rs232.ini"));
  // Button2Click must now skip the store. The ini keeps its stored text, and the deleted rs232.ini
  // is not written again.
  service().Button2Click(nullptr);
  EXPECT_EQ(ReadFile(IniPath()), stored);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("rs232.ini"))));
}

TEST_F(StartAndEnd, APortThatCannotBeOpenedIsReportedOnceAndTakenWhenItAppears) {
  // The port named in rs232.ini does not exist yet. It is created later as a symlink to the
  // simulator's slave end.
  const std::string later = Path("ttyLater");
  WriteFile(Path("rs232.ini"), "[ComPort]\nPort=" + later + "\nBaudRate=9600\n");
  // One OK answer is queued for the single error box expected.
  dialogs_.Answer(IDOK);
  service().Activate();

  ASSERT_EQ(dialogs_.Boxes().size(), 1u);
  EXPECT_EQ(dialogs_.Boxes()[0].request.text, "COM-Port kann nicht geöffnet werden!");
  EXPECT_EQ(dialogs_.Boxes()[0].request.title, "FEHLER");
  EXPECT_EQ(dialogs_.Boxes()[0].request.icon, BoxIcon::Information);
  EXPECT_EQ(link().PortUsable, 0);
  // Timer7 runs while the port is unusable and is stopped once the port opens.
  EXPECT_TRUE(link().Timer7->Enabled());
  // Requests are refused while the port is not usable.
  EXPECT_FALSE(link().QueueRequest(1, CMD_ADC_INFO, nullptr, 0, 0, 1));

  // Creating the symlink makes the configured path openable. PumpUntil then runs the event loop
  // until PortUsable becomes 1.
  std::filesystem::create_symlink(sim_.SlavePath(), later);
  ASSERT_TRUE(PumpUntil([&] { return link().PortUsable == 1; }));
  EXPECT_FALSE(link().Timer7->Enabled());
  EXPECT_EQ(link().StatusBar1->Panel(0).Text, "RS232");
  EXPECT_EQ(service().StatusBar1->Panel(0).Text, "RS232");
  EXPECT_EQ(dialogs_.Boxes().size(), 1u) << "the retry itself shows nothing";
  // Once the port is usable, a request to address 1 is accepted and completes without a failed
  // transfer.
  ASSERT_TRUE(link().QueueRequest(1, CMD_ADC_INFO, nullptr, 0, 0, 1));
  EXPECT_TRUE(link().WaitUntilIdle());
  EXPECT_EQ(link().TransferFailed, 0);
}

TEST_F(StartAndEnd, AnUnreadablePortFileIsReportedOnceAndThePortOpensWithItsDefaults) {
  // BaudRate=fast cannot be parsed, so one box is shown and the port opens as COM1.
  WriteFile(Path("rs232.ini"), "[ComPort]\nBaudRate=fast\n");
  dialogs_.Answer(IDOK);
  Start();
  ASSERT_EQ(dialogs_.Boxes().size(), 1u);
  EXPECT_EQ(dialogs_.Boxes()[0].request.text, "Fehler beim Schreiben der RS232-Konfiguration!");
  EXPECT_EQ(dialogs_.Boxes()[0].request.title, "FEHLER");
  EXPECT_EQ(link().ComPort1->Port(), "COM1");
}

TEST_F(StartAndEnd, SettingsFilesThatCannotBeWrittenAreReportedAndTheProgramStillEnds) {
  // A folder in the place of the port file: it can be neither read nor replaced.
  ASSERT_TRUE(QDir(QString::fromStdString(Path(""))).mkdir("rs232.ini"));
  // The ini path points into a folder that does not exist, so storing the ini fails as well.
  link().ProgramIniFileName = Path("no-such-folder/rtv482_2.ini");
  dialogs_.Answer(IDOK);
  Start();
  ASSERT_EQ(dialogs_.Boxes().size(), 1u);
  EXPECT_EQ(dialogs_.Boxes()[0].request.text, "Fehler beim Schreiben der RS232-Konfiguration!");

  // Two more OK answers for the end: the first box names the ini path, the second is the port-file
  // error. Counting the start's box, that makes three.
  dialogs_.Answer(IDOK);
  dialogs_.Answer(IDOK);
  service().Button2Click(nullptr);
  ASSERT_EQ(dialogs_.Boxes().size(), 3u);
  EXPECT_NE(dialogs_.Boxes()[1].request.text.find("no-such-folder"), std::string::npos)
      << dialogs_.Boxes()[1].request.text;
  EXPECT_EQ(dialogs_.Boxes()[1].request.title, "FEHLER");
  EXPECT_EQ(dialogs_.Boxes()[2].request.text, "Fehler beim Schreiben der RS232-Konfiguration!");
  // SettingsStored is 1 although both writes failed, and the window still closes.
  EXPECT_EQ(link().SettingsStored, 1);
  EXPECT_FALSE(service().Visible());
}

TEST_F(StartAndEnd, AStartWithTheDeviceSearchShowsTheAddressWindowAndMarksTheAnsweringDevices) {
  // The simulator gets a device at address 3 in addition to address 1.
  sim_.AddDevice(3);
  platform::Clock::SetScale(1.0);  // the listening window at real time, for both answers
  WriteFile(IniPath(), "[COM]\nstart_brdcast=1\n");
  Start();
  EXPECT_TRUE(Form9->Visible());
  // Waits until no request is pending and Label20 is hidden, which marks the end of the listening
  // window.
  ASSERT_TRUE(PumpUntil([&] { return link().PendingCount == 0 && !Form9->Label20->Visible(); }));
  EXPECT_EQ(link().RequestQueues[1].Present, 1);
  EXPECT_EQ(link().RequestQueues[3].Present, 1);
  EXPECT_EQ(link().RequestQueues[2].Present, 0);
  // PresenceBoxes is 0-based: box 0 is address 1 and box 2 is address 3. Address 2 did not answer,
  // so box 1 stays unchecked.
  EXPECT_TRUE(Form9->PresenceBoxes[0]->Checked());
  EXPECT_TRUE(Form9->PresenceBoxes[2]->Checked());
  EXPECT_FALSE(Form9->PresenceBoxes[1]->Checked());
  // The search is the first request the device receives.
  EXPECT_EQ(ReceivedRequests().front(), (Request{CMD_SEARCH_DEVICES}));
}

TEST_F(StartAndEnd, TheStartTakesItsStateFromTheIni) {
  // Sets address 3, RS-485, set-up read on reconnect, a diagnosis interval of 20 and the tare
  // button. It also marks device 1 absent and device 3 present.
  WriteFile(IniPath(),
            "[COM]\nvd417_adr=3\nrs485=1\nsetup_reconnect=1\nget_diag=1\ndiag_interval=20\n"
            "[RTV482]\nbutton_tar_null=1\n[DEVICES]\ndev_1=0\ndev_3=1\n");
  sim_.AddDevice(3);
  Start();
  EXPECT_EQ(link().DeviceAddress, 3);
  EXPECT_EQ(link().Label16->Caption(), "3");
  EXPECT_EQ(link().Label16->Font().Color(), clGreen);
  EXPECT_TRUE(service().RS4851->Checked());
  EXPECT_TRUE(service().Edit5->Enabled());
  EXPECT_TRUE(service().SetuplesenbeiNeuVerbinden1->Checked());
  EXPECT_TRUE(service().Tarierung1->Checked());
  // button_tar_null=1 sets both channel buttons' captions to T.
  EXPECT_EQ(service().Button5->Caption(), "T");
  EXPECT_EQ(service().Button7->Caption(), "T");
  EXPECT_TRUE(Form9->Visible()) << "RS-485 shows the address window";
  // The boxes follow dev_1=0 and dev_3=1.
  EXPECT_FALSE(Form9->PresenceBoxes[0]->Checked());
  EXPECT_TRUE(Form9->PresenceBoxes[2]->Checked());
  EXPECT_EQ(link().RequestQueues[ADDR_GLOBAL].Present, 1);
  // The diagnosis poll runs, but not faster than every 100 ms.
  EXPECT_TRUE(link().Timer5->Enabled());
  // diag_interval=20 is raised to the 100 ms floor.
  EXPECT_EQ(link().Timer5->Interval(), 100);
  EXPECT_EQ(link().SerialNumberText, "-");
  EXPECT_EQ(link().PageControl1->ActivePageIndex(), 1);
}

TEST_F(StartAndEnd, EveryStartBeginsANewTraceWhichTheStoreCloses) {
  // This old content must be replaced, not appended to.
  WriteFile(Path("rs232_log.txt"), "an old trace\n");
  WriteFile(IniPath(), "[COM]\nrs232_logging=1\n");
  Start();
  EXPECT_EQ(link().Rs232LoggingOn, 1);
  EXPECT_TRUE(link().RS232Logging1->Checked());
  // The start empties the old trace and writes the new one's header at once.
  const std::string started = ReadFile(Path("rs232_log.txt"));
  // rfind at position 0 checks that the text begins with the header.
  EXPECT_EQ(started.rfind("Device - RS232-Logging\n\nStart: ", 0), 0u) << started;

  service().Button2Click(nullptr);
  EXPECT_EQ(link().Rs232LoggingOn, 0);
  // The store turns logging off and closes the trace file, while the ini still gets
  // rs232_logging=1.
  EXPECT_FALSE(link().Rs232LogFile);
  EXPECT_TRUE(Contains(ReadFile(IniPath()), "rs232_logging=1\n"));
  const std::string trace = ReadFile(Path("rs232_log.txt"));
  EXPECT_EQ(trace.rfind("Device - RS232-Logging\n\nStart: ", 0), 0u) << trace;
  EXPECT_FALSE(Contains(trace, "an old trace"));
}

// One answer to the question at the end. It holds the demo flag, the answer queued for the
// question, and the texts of every box expected, in order.
struct StoreCase {
  const char* name;
  int demo;
  int answer;  // 0: no question
  std::vector<std::string> boxes;
};

void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }

class ChangedSetupAtTheEnd : public ProgramTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(ChangedSetupAtTheEnd, IsOfferedForStoringUnlessInDemoMode) {
  const StoreCase& c = GetParam();
  Start();
  SetupModified = 1;
  service().DemoMode = c.demo;
  if (c.answer != 0) dialogs_.Answer(c.answer);
  // A second box needs its own OK answer. After IDYES without a set-up read, the program asks for
  // one to be read.
  if (c.boxes.size() > 1) dialogs_.Answer(IDOK);
  service().Button2Click(nullptr);
  std::vector<std::string> shown;
  for (const auto& box : dialogs_.Boxes()) shown.push_back(box.request.text);
  EXPECT_EQ(shown, c.boxes);
  // Declining clears SetupModified.
  if (c.answer == IDNO) {
    EXPECT_EQ(SetupModified, 0);
  }
  // The program ends all the same.
  EXPECT_EQ(ReadFile(IniPath()), kFreshIni);
  EXPECT_FALSE(service().Visible());
}

// In demo mode no box is shown at all.
INSTANTIATE_TEST_SUITE_P(
    Answers, ChangedSetupAtTheEnd,
    ::testing::Values(StoreCase{"declined", 0, IDNO, {"Änderungen im Gerät speichern?"}},
                      StoreCase{"acceptedWithoutSetup", 0, IDYES,
                                {"Änderungen im Gerät speichern?", "Bitte Setup von Gerät lesen!"}},
                      StoreCase{"demoMode", 1, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartAndEnd, TheSetupWriteRefusesAProtectedSetupAndMarksTheChannelsCalibratedOtherwise) {
  Start();
  // The base, the present flag and two channels are set directly, so the write runs without first
  // reading a set-up from the device.
  SetupBase = SETUP_BASE_1;
  link().SetupPresent = 1;
  link().ChannelCount = 2;
  // Refers to the ADM section's setup byte inside the link's image, found as section offset plus
  // field offset. Setting it to 0 makes the write refuse.
  auto admSetup = [&]() -> uint8_t& {
    return link().SetupImage[static_cast<size_t>(Info(SetupSection::ADM).image_offset +
                                                 FieldOf(SetupSection::ADM, "setup").offset)];
  };
  admSetup() = 0;
  dialogs_.Answer(IDOK);
  service().Button4Click(nullptr);
  ASSERT_EQ(dialogs_.Boxes().size(), 1u);
  EXPECT_EQ(dialogs_.Boxes()[0].request.text, "Setup ist schreibgeschützt! -> Abbruch!");
  // A refused write sends nothing to the device.
  EXPECT_TRUE(Received().empty());

  // Writable: after the question every section goes to the device, then the calibration mode of both channels.
  auto calibModeAddress = [](SetupSection channel) {
    return static_cast<size_t>(SETUP_BASE_1 + Info(channel).copy_offset + FieldOf(channel, "chn_calib_mode").offset);
  };
  // Both channels' calibration mode is cleared in the simulated device, so the write can be seen
  // setting each to 1.
  sim_.WithDevice(1, [&](devsim::DeviceModel& m) {
    for (SetupSection channel : {SetupSection::CHN0, SetupSection::CHN1}) m.memory[calibModeAddress(channel)] = 0;
  });
  admSetup() = 1;
  // Every section of the image is loaded into Form3's controls before the write.
  for (SetupSection section : {SetupSection::GBL, SetupSection::LPC, SetupSection::ADC, SetupSection::WKG0,
                               SetupSection::WKG1, SetupSection::WKS, SetupSection::CHN0, SetupSection::CHN1,
                               SetupSection::EXB, SetupSection::MSC, SetupSection::ADM})
    Form3->SetupToControls(SectionCode(section, SetupBase));
  SetupModified = 1;
  // An image from a set-up file: the write keeps its calibration.
  service().SetupFromFile = 1;
  // The answer for the overwrite warning.
  dialogs_.Answer(IDYES);
  service().Button4Click(nullptr);
  EXPECT_EQ(dialogs_.Boxes().back().request.text,
            "ACHTUNG!\nVorhandene Kalibrierdaten werden überschrieben!\n\nMöchten Sie fortsetzen?");
  // A copy of the simulated device's state after the write.
  const devsim::DeviceModel device = sim_.Model(1);
  for (SetupSection channel : {SetupSection::CHN0, SetupSection::CHN1})
    EXPECT_EQ(device.memory[calibModeAddress(channel)], 1) << Info(channel).name;
  EXPECT_EQ(SetupModified, 0);
  // The device restarts with its new set-up, and the window connects to it again.
  EXPECT_EQ(device.resetCount, 1);
  EXPECT_EQ(ServiceConnected, 1);
  service().Button1Click(nullptr);
}

TEST_F(StartAndEnd, ADeviceWhoseSetupSendsContinuouslyIsResetBeforeTheStore) {
  Start();
  // Sets the sdcont byte in the LPC section of the image to 1.
  link().SetupImage[static_cast<size_t>(Info(SetupSection::LPC).image_offset + FieldOf(SetupSection::LPC, "sdcont").offset)] = 1;
  link().SoftResetRequested = 1;
  sim_.Log().Clear();
  service().Button2Click(nullptr);
  // Waits until at least three requests have arrived and none is pending.
  ASSERT_TRUE(PumpUntil([&] { return ReceivedRequests().size() >= 3 && link().PendingCount == 0; }));
  // The hold goes first, then the reset (send only), and the stream start once the device is back.
  EXPECT_EQ(ReceivedRequests(),
            (std::vector<Request>{{CMD_HOLD_CYCLIC, 0}, {CMD_RESET, 1}, {CMD_VALUE_STREAM, 1, 2}}));
  // The reset flag is cleared once the reset has been sent.
  EXPECT_EQ(link().SoftResetRequested, 0);
}

}  // namespace
