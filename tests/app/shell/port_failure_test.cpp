// A port that cannot be opened, at the start, at the choice of a port and at
// "Verbinden": the status bars and the standard error name the port and the
// cause, once for each failure however often the port is tried, while the
// program's own messages stay as they are.
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "tests/app/shell/program_fixture.h"

namespace {

// Each search resumes after the previous match, so matches never overlap. For example, "ab" in
// "abab" counts 2.
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// The using declarations make Path, WriteFile and sim_ public, so the case lambdas outside the
// class can reach them.
class PortFailure : public ProgramTest {
 public:
  using ProgramTest::Path;
  using ProgramTest::WriteFile;
  using ProgramTest::sim_;

  // holder_ is released first, closing any port it still holds open. SERIAL_COM9 is removed so the
  // COM9 mapping cannot reach the next test.
  void TearDown() override {
    holder_.reset();
    unsetenv("SERIAL_COM9");
    ProgramTest::TearDown();
  }

  // The port failure as the service window and the test window show it.
  std::string ServiceShows() { return service().StatusBar1->Panel(4).Text; }
  // The same report is expected in panel 4 of the service window and panel 12 of the test window.
  std::string TestWindowShows() { return link().StatusBar1->Panel(12).Text; }

  // Lets the port retry try `n` more times.
  void RetryPort(int n) {
    // Timer7's handler is wrapped to count ticks while still running the retry. The wrapper
    // captures ticks by reference, so the original handler is restored before returning.
    int ticks = 0;
    auto retry = link().Timer7->OnTimer;
    link().Timer7->OnTimer = [&](TObject* sender) {
      ++ticks;
      retry(sender);
    };
    EXPECT_TRUE(PumpUntil([&] { return ticks >= n; }));
    link().Timer7->OnTimer = retry;
  }

  // Starts the program with "rs232.ini" naming `port`, which cannot be opened.
  void StartWithPort(const std::string& port) {
    // The file is written before activation because the start reads it.
    WriteFile(Path("rs232.ini"), "[ComPort]\nPort=" + port + "\nBaudRate=9600\n");
    dialogs_.Answer(IDOK);
    service().Activate();
    // The start shows exactly one box, the program's own message, whatever the cause.
    ASSERT_EQ(dialogs_.Boxes().size(), 1u);
    EXPECT_EQ(dialogs_.Boxes()[0].request.text, "COM-Port kann nicht geöffnet werden!");
    ASSERT_EQ(link().PortUsable, 0);
  }

  std::unique_ptr<TComPort> holder_;  // another program holding a port
};

struct StartCase {
  const char* name;
  // Makes what the port names; gives the port for "rs232.ini" and the report expected.
  std::function<std::pair<std::string, std::string>(PortFailure&)> make;
  // Marks a cause that a process running as root cannot produce.
  bool rootIgnores = false;
};

// Makes googletest print the case's name instead of its raw bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

const StartCase kStartCases[] = {
    {"missingDevice",
     [](PortFailure& t) {
       const std::string path = t.Path("ttyUSB9");
       return std::pair{path, "Cannot open port " + path + ": no such device"};
     }},
    {"comNameOfAMissingDevice",
     [](PortFailure& t) {
       const std::string path = t.Path("ttyUSB9");
       // COM9 is mapped to the missing path through SERIAL_COM9, so the report names both the COM
       // name and the path.
       setenv("SERIAL_COM9", path.c_str(), 1);
       return std::pair{std::string("COM9"), "Cannot open port COM9: " + path + ": no such device"};
     }},
    {"plainFile",
     [](PortFailure& t) {
       const std::string path = t.Path("notes.txt");
       PortFailure::WriteFile(path, "not a port\n");
       return std::pair{path, "Cannot open port " + path + ": not a serial port (Inappropriate ioctl for device)"};
     }},
    {"folder",
     [](PortFailure& t) {
       const std::string path = t.Path("ports");
       std::filesystem::create_directory(path);
       return std::pair{path, "Cannot open port " + path + ": Is a directory"};
     }},
    {"noPermission",
     [](PortFailure& t) {
       const std::string path = t.Path("ttyLocked");
       PortFailure::WriteFile(path, "");
       ::chmod(path.c_str(), 0);
       return std::pair{path,
                        "Cannot open port " + path + ": permission denied (is the user in the 'dialout' group?)"};
     },
     true},
    {"heldByAnotherProgram",
     [](PortFailure& t) {
       // A second port stays open on the simulator's line in holder_ for the whole test, so the
       // program finds it in use.
       t.holder_ = std::make_unique<TComPort>();
       t.holder_->SetPort(t.sim_.SlavePath());
       t.holder_->Open();
       return std::pair{t.sim_.SlavePath(),
                        "Cannot open port " + t.sim_.SlavePath() + ": port is in use by another program"};
     }},
};

class PortFailureAtStart : public PortFailure, public ::testing::WithParamInterface<StartCase> {};

TEST_P(PortFailureAtStart, NamesThePortAndTheCauseOnceWhileTheRetryGoesOn) {
  if (GetParam().rootIgnores && ::geteuid() == 0) GTEST_SKIP() << "root opens any file";
  const auto [port, expected] = GetParam().make(*this);
  // Standard error is captured across the start and three retries. The report must appear there
  // once and be the only "Cannot open port" line, however often the port is tried.
  testing::internal::CaptureStderr();
  StartWithPort(port);
  RetryPort(3);
  const std::string errors = testing::internal::GetCapturedStderr();

  // The box title stays the program's German one.
  EXPECT_EQ(dialogs_.Boxes()[0].request.title, "FEHLER");
  EXPECT_EQ(ServiceShows(), expected);
  EXPECT_EQ(TestWindowShows(), expected);
  EXPECT_EQ(Count(errors, expected + "\n"), 1u) << errors;
  EXPECT_EQ(Count(errors, "Cannot open port"), 1u) << errors;
}

// The name generator gives each instance its case name, such as missingDevice.
INSTANTIATE_TEST_SUITE_P(Causes, PortFailureAtStart, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PortFailure, VerbindenTellsAgainWhyThePortIsNotUsableAndAPortThatAppearsEndsTheReport) {
  const std::string later = Path("ttyLater");
  const std::string expected = "Cannot open port " + later + ": no such device";
  // The port does not exist at start, so Verbinden fails again and must repeat the report once
  // more on standard error, beside its label text and second box.
  StartWithPort(later);

  dialogs_.Answer(IDOK);
  testing::internal::CaptureStderr();
  service().Button1->Click();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(service().Label14->Caption(), "Fehler bei Verbinden mit Gerät!");
  EXPECT_EQ(ServiceShows(), expected);
  EXPECT_EQ(TestWindowShows(), expected);
  EXPECT_EQ(Count(errors, expected + "\n"), 1u) << errors;
  ASSERT_EQ(dialogs_.Boxes().size(), 2u);
  EXPECT_EQ(dialogs_.Boxes()[1].request.text,
            "Gerät nicht ansprechbar!\nBitte Einstellungen der seriellen Schnittstelle prüfen (Port und Baudrate).");

  // Linking the missing name to the simulator's line makes the port appear. The retry then opens
  // it and both panels empty.
  std::filesystem::create_symlink(sim_.SlavePath(), later);
  ASSERT_TRUE(PumpUntil([&] { return link().PortUsable == 1; }));
  EXPECT_EQ(ServiceShows(), "");
  EXPECT_EQ(TestWindowShows(), "");
  EXPECT_EQ(service().StatusBar1->Panel(0).Text, "RS232");
}

TEST_F(PortFailure, APortChosenThatCannotBeOpenedIsToldAtTheChoiceAndOnceForAllTheTriesAfterVerbinden) {
  Start();
  const std::string missing = Path("ttyUSB9");
  const std::string expected = "Cannot open port " + missing + ": no such device";

  testing::internal::CaptureStderr();
  // The dialog is modal, so its handling is scheduled before the menu click. It types the missing
  // port and accepts.
  OnPortDialog([&](ComPortSetupDialog* d) {
    d->PortBox()->setEditText(QString::fromStdString(missing));
    d->accept();
  });
  service().Schnittstelle1->Click();
  std::string errors = testing::internal::GetCapturedStderr();
  // The unopenable choice is kept as the port, and the report appears once at the choice.
  EXPECT_EQ(link().ComPort1->Port(), missing) << "the choice is kept";
  EXPECT_EQ(ServiceShows(), expected);
  EXPECT_EQ(Count(errors, expected + "\n"), 1u) << errors;

  // The connect's requests fail, each tried twice, and so do the requests
  // after it, until the link declares the communication error: one line for all.
  dialogs_.Answer(IDOK);
  // Two IDOKs are queued: one for the connect failure and one for the communication error.
  dialogs_.Answer(IDOK);
  testing::internal::CaptureStderr();
  service().Button1->Click();
  EXPECT_EQ(ServiceConnected, 0);
  // Up to three extra requests are queued, each waited out; the loop stops early once QueueRequest
  // refuses.
  for (int i = 0; i < 3 && link().QueueRequest(1, CMD_ADC_INFO, nullptr, 0, 0, 1); ++i) link().WaitUntilIdle();
  EXPECT_TRUE(PumpUntil([&] { return dialogs_.Boxes().size() == 2; }));
  errors = testing::internal::GetCapturedStderr();
  ASSERT_EQ(dialogs_.Boxes().size(), 2u);
  EXPECT_EQ(dialogs_.Boxes()[0].request.text,
            "Gerät nicht ansprechbar!\nBitte Einstellungen der seriellen Schnittstelle prüfen (Port und Baudrate).");
  EXPECT_EQ(dialogs_.Boxes()[1].request.text, "Kommunikationsfehler PC<->Gerät (Adr.:1)!");
  EXPECT_EQ(ServiceShows(), expected);
  EXPECT_EQ(TestWindowShows(), expected);
  // One report line covers every failed try after Verbinden.
  EXPECT_EQ(Count(errors, "Cannot open port"), 1u) << errors;
}

}  // namespace
