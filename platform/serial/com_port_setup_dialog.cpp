/*
 * Builds a form of five combo boxes from a TComPortSettings and turns what they show back into
 * settings. The constructor fills each box with its fixed choices and then preselects the given
 * value with Select, so an editable box can also hold a value that is not in its list. It then
 * sizes the port box and wires the port and baud fields to UpdateOk, which keeps OK enabled only
 * while both hold usable text. Settings reads the boxes' current texts whenever it is called, so
 * it reflects the user's last edits.
 */
#include "platform/serial/com_port_setup_dialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "platform/forms/ui_language.h"
#include "platform/serial/port_list.h"

namespace {

// QString::fromStdString reads the bytes as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }
// UiText chooses the German or the English text; the view is converted with its explicit length,
// so it need not end in a null character.
QString T(std::string_view german, std::string_view english) {
  const std::string_view text = UiText(german, english);
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// An exact match selects that item. Otherwise the text goes into the edit field. A box that is not
// editable has no edit field, so it keeps the item it had, which is the first one after the boxes
// are filled.
void Select(QComboBox* box, const QString& text) {
  const int index = box->findText(text);
  if (index >= 0) box->setCurrentIndex(index);
  else box->setEditText(text);
}

// The port name that the field shows whole: a numbered device path.
constexpr const char* kWidestShortPort = "/dev/ttyUSB99";

// The width at which an editable list shows `text` whole in its field: the
// text, the cursor's column and the 2 pixels that the field keeps on either
// side, and what the frame and the arrow take beside the field.
int WidthShowing(const QComboBox* box, const QString& text) {
  // The style is asked about a sample 200 by 30 box. Only the difference between the whole box and
  // its edit field is used, which is the width taken by the frame and the arrow.
  QStyleOptionComboBox option;
  option.initFrom(box);
  option.editable = true;
  option.frame = box->hasFrame();
  option.rect = QRect(0, 0, 200, 30);
  const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
  // For example, a field 170 wide in the 200-wide sample leaves 30 for the frame and arrow. A text
  // 90 pixels wide then needs 90 + 1 (cursor) + 4 (2 on each side) + 30 = 125 pixels.
  return QFontMetrics(box->font()).horizontalAdvance(text) + 1 + 4 + option.rect.width() - field.width();
}

// The drop-down list as wide as its longest entry, scroll bar and frame included.
void FitListToItems(QComboBox* box) {
  // sizeHintForColumn(0) is the widest entry. The frame counts twice, once for each side, and the
  // scroll bar's width is always reserved, so entries never sit under the bar.
  QAbstractItemView* list = box->view();
  list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() +
                        list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list->verticalScrollBar()));
}

}  // namespace

ComPortSetupDialog::ComPortSetupDialog(const TComPortSettings& settings, QWidget* parent,
                                       const std::vector<std::string>* ports)
    : QDialog(parent),
      port_(new QComboBox(this)),
      baudRate_(new QComboBox(this)),
      dataBits_(new QComboBox(this)),
      parity_(new QComboBox(this)),
      stopBits_(new QComboBox(this)) {
  setWindowTitle(T("Einstellungen der seriellen Schnittstelle", "Serial port settings"));

  port_->setEditable(true);
  // COM1 to COM16 are offered first, whatever the machine has; the ports that are found follow
  // them.
  for (int n = 1; n <= 16; ++n) port_->addItem(QString("COM%1").arg(n));
  // A list passed by the caller replaces the scan of the machine's ports.
  const std::vector<std::string> machine = ports != nullptr ? *ports : platform::serial::ListSerialPorts();
  for (const std::string& p : machine) port_->addItem(Q(p));
  // This runs after the items are added, so a listed name is selected and an unlisted one is kept
  // as edit text.
  Select(port_, Q(settings.Port));
  // The field fits a numbered device path; a longer path scrolls in it but
  // shows whole in the list.
  port_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // With this policy the box does not grow to its longest item. Its width comes only from this
  // minimum, measured on a numbered device path.
  port_->setMinimumWidth(WidthShowing(port_, kWidestShortPort));
  FitListToItems(port_);

  baudRate_->setEditable(true);
  // The validator refuses characters that cannot form a number from 1 to 4000000. It still lets
  // the field be empty, so UpdateOk checks the text again.
  baudRate_->lineEdit()->setValidator(new QIntValidator(1, 4000000, baudRate_));
  for (int rate : StandardBaudRates()) baudRate_->addItem(QString::number(rate));
  Select(baudRate_, QString::number(settings.BaudRate));

  for (int bits = 5; bits <= 8; ++bits) dataBits_->addItem(QString::number(bits));
  Select(dataBits_, QString::number(settings.DataBits));
  // Settings reads these names back with ParseParity, so ParityName and ParseParity must agree on
  // each text; the stop-bit names work the same way.
  for (TParityBits p : {TParityBits::None, TParityBits::Odd, TParityBits::Even, TParityBits::Mark, TParityBits::Space})
    parity_->addItem(Q(ParityName(p)));
  Select(parity_, Q(ParityName(settings.Parity)));
  for (TStopBits s : {TStopBits::One, TStopBits::OnePointFive, TStopBits::Two}) stopBits_->addItem(Q(StopBitsName(s)));
  Select(stopBits_, Q(StopBitsName(settings.StopBits)));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // The OK button is kept so that UpdateOk can enable and disable it.
  ok_ = buttons->button(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* form = new QFormLayout(this);
  form->addRow(T("Schnittstelle", "Port"), port_);
  form->addRow(T("Baudrate", "Baud rate"), baudRate_);
  form->addRow(T("Datenbits", "Data bits"), dataBits_);
  form->addRow(T("Parität", "Parity"), parity_);
  form->addRow(T("Stoppbits", "Stop bits"), stopBits_);
  form->addRow(buttons);

  // Only the two editable boxes can hold invalid text; the other three offer fixed items only.
  connect(port_, &QComboBox::editTextChanged, this, [this] { UpdateOk(); });
  connect(baudRate_, &QComboBox::editTextChanged, this, [this] { UpdateOk(); });
  // Sets the first state of OK for the preselected values before the user types.
  UpdateOk();
}

void ComPortSetupDialog::UpdateOk() {
  bool rateOk = false;
  const int rate = baudRate_->currentText().toInt(&rateOk);
  // OK needs a port name that is not blank after trimming and a baud rate that parses to a
  // positive number. For example, "  " as the port or "abc" as the rate leaves OK disabled.
  ok_->setEnabled(!port_->currentText().trimmed().isEmpty() && rateOk && rate > 0);
}

TComPortSettings ComPortSetupDialog::Settings() const {
  // Starts from a default TComPortSettings, not from the settings the dialog was given, so only
  // the five fields below carry the user's choice.
  TComPortSettings s;
  s.Port = port_->currentText().trimmed().toStdString();
  // toInt gives 0 for text that does not parse; UpdateOk keeps OK disabled in that case.
  s.BaudRate = baudRate_->currentText().toInt();
  s.DataBits = dataBits_->currentText().toInt();
  ParseParity(parity_->currentText().toStdString(), &s.Parity);
  ParseStopBits(stopBits_->currentText().toStdString(), &s.StopBits);
  return s;
}
