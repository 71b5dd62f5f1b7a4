/*
 * Builds the test window in code. The layout helpers run first, then the windows are subscribed to
 * the link and the two trace switches are bound to menu check marks. After that the status bar,
 * the four timers, the paced stream writer, the dialogs and the port and form handlers are created
 * and wired. The status bar's panel 8 is owner-drawn and painted red by StatusBar1DrawPanel.
 * BuildMenus must run before the trace lambdas are ever called, because they read menu items it
 * creates.
 */
#include "app/test_window/test_window.h"

#include "platform/serial/com_port.h"

// The stream texts are paced as the graph beside them is painted.
static_assert(DeviceLink::kDisplayFramesPerSecond == TPerformanceGraph::kFramesPerSecond);

TForm1::TForm1() {
  SetName("Form1");
  SetCaption("KVT Gruppe  Meß & Vevovizidavu - VD417 Test- und Parametrierprogramm");
  SetSize(897, 648);
  Position = TPosition::poDesktopCenter;

  BuildMenus();
  BuildInformationPage();
  BuildWeightsPage();
  BuildStatusGroups();
  SubscribeWindows();
  // Both lambdas read the check marks each time they are called, so toggling the menu items takes
  // effect without rewiring.
  TraceWindowOn = [this] { return RS232Fenster1->Checked(); };
  TraceTextOn = [this] { return RS232Daten1->Checked(); };

  StatusBar1 = new TStatusBar(this);
  StatusBar1->SetName("StatusBar1");
  const std::pair<const char*, int> panels[] = {{"RS232", 50},   {"PB_CAN", 50}, {"Timer1", 50}, {"msg_count", 50},
                                                {"adr", 50},     {"cmd", 100},   {"retrys", 50}, {"cont_idx", 50},
                                                {"COM-ERR", 55}, {"Setup", 85},  {"Mode", 50},   {"SW-Ver", 50},
                                                {"", 50}};
  for (const auto& [text, width] : panels) StatusBar1->AddPanel(text, width);
  // Counting from "RS232" at index 0, index 8 is the "COM-ERR" panel.
  StatusBar1->SetPanelStyle(8, TStatusPanelStyle::psOwnerDraw);
  StatusBar1->OnDrawPanel = [this](TStatusBar* bar, TStatusPanel* panel, const TRect& rect) {
    StatusBar1DrawPanel(bar, panel, rect);
  };

  Timer3 = NewNamedTimer(this, "Timer3", 1000, false);
  Timer3->OnTimer = Handler(this, &TForm1::Timer3Timer);
  // The paced writer is set up with kDisplayFrameMs as its pace and ShowStreamReading as its work,
  // separately from the four timers.
  streamTexts_ = std::make_unique<PacedWrite>(this, kDisplayFrameMs, [this] { ShowStreamReading(); });
  Timer5 = NewNamedTimer(this, "Timer5", 5000, false);
  Timer5->OnTimer = Handler(this, &TForm1::Timer5Timer);
  Timer7 = NewNamedTimer(this, "Timer7", 1000, false);
  Timer7->OnTimer = Handler(this, &TForm1::Timer7Timer);
  Timer8 = NewNamedTimer(this, "Timer8", 1000, false);
  Timer8->OnTimer = Handler(this, &TForm1::Timer8Timer);

  OpenDialog1 = new TOpenDialog(this);
  OpenDialog1->SetName("OpenDialog1");
  SaveDialog1 = new TSaveDialog(this);
  SaveDialog1->SetName("SaveDialog1");
  OpenDialog2 = new TOpenDialog(this);
  OpenDialog2->SetName("OpenDialog2");

  ComPort1->OnAfterOpen = Handler(this, &TForm1::ComPort1AfterOpen);
  ComPort1->OnError = [this](TObject* sender, int errors) { ComPort1Error(sender, errors); };

  OnActivate = Handler(this, &TForm1::FormActivate);
  OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
}

TForm1::~TForm1() = default;

void TForm1::StatusBar1DrawPanel(TStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect) {
  TCanvas* canvas = StatusBar->Canvas();
  if (canvas == nullptr) return;
  canvas->BrushColor = clRed;
  // Only the panel's own rectangle is filled.
  canvas->FillRect(Rect);
  // The text is taken from panel 8 rather than from the Panel argument; the two agree because
  // panel 8 is the only panel given the owner-draw style.
  canvas->TextRect(Rect, Rect.Left, Rect.Top, StatusBar->Panel(8).Text);
}
