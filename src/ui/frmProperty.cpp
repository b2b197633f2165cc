// The main window: controls at their design positions, the command handlers, the run
// driver's front end, and Setup's arrangement of the chart windows.
#include "ui/frmProperty.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QTimer>

#include "charts/live/GroupBarChart.h"
#include "charts/live/GroupDynamicsWindow.h"
#include "charts/live/SimplexChart.h"
#include "run/ParameterTable.h"
#include "run/TextConversion.h"
#include "ui/MessageBox.h"

namespace quillmere {

namespace {

// Repainting the charts on screen at most this often; every generation is still drawn
// into their images.
constexpr qint64 kRepaintIntervalMs = 15;

// The window's outer size as designed.
constexpr int kDesignWidth = 227;
constexpr int kDesignHeight = 603;

// `box`: the box the caption names, so that a message about the box can name it too.
QLabel* label(QWidget* parent, const char* name, int left, int top, const char* caption,
              QWidget* box = nullptr) {
  auto* result = new QLabel(caption, parent);
  result->setObjectName(name);
  result->move(left, top);
  result->adjustSize();
  // showConversionError finds a box's caption through this link. The scale labels under the
  // progress bar pass no box and have no buddy.
  result->setBuddy(box);
  return result;
}

QLineEdit* edit(QWidget* parent, const char* name, int left, int top, int width, const char* text,
                bool enabled = true) {
  auto* result = new QLineEdit(text, parent);
  result->setObjectName(name);
  result->setGeometry(left, top, width, 21);
  // A disabled box cannot be edited by the user, but its text still counts: parameterTexts reads
  // it like the others.
  result->setEnabled(enabled);
  return result;
}

QPushButton* button(QWidget* parent, const char* name, int left, int top, const char* caption) {
  auto* result = new QPushButton(caption, parent);
  result->setObjectName(name);
  result->setGeometry(left, top, 57, 25);
  return result;
}

}  // namespace

TForm1::TForm1(RunLog& log, Random& rng, ChartWindows& charts)
    : log_(log), charts_(charts), driver_(*this, log, rng) {
  setObjectName("Form1");
  // The design positions leave room only for texts as narrow as the design's font; of the
  // sans-serif faces Debian packages, this narrow one fits every caption to its control.
  QFont smallFont = font();
  smallFont.setFamilies({"Nimbus Sans Narrow"});
  smallFont.setPixelSize(11);
  // This comes before createControls because label() sizes each caption at once, using the font it
  // inherits from the window. A font set later would leave those sizes measured for the old one.
  setFont(smallFont);
  move(44, 162);
  // Until a frame is known the design size is given to the client area; moveEvent later takes the
  // frame off it. Without a window manager there is no frame and this size stays right.
  resize(kDesignWidth, kDesignHeight);
  createControls();
  // FormCreate changes labels and buttons through their pointers, so createControls must have run
  // first.
  FormCreate();
  // drawGeneration reads the elapsed time, so the timer has to be running before the first run.
  sinceRepaint_.start();
  // Said once the window is up, and again at the first Run.
  if (log_.state() == RunLog::State::Failed) {
    // A zero timeout fires from the event loop, after the constructor has returned. Passing this
    // as the context cancels the call if the window is destroyed first.
    QTimer::singleShot(0, this, [this] { reportLogOpenFailure(); });
  }
}

void TForm1::createControls() {
  txtNumOfGroup = parameterBox("groups", "txtNumOfGroup", 144, 8, 65, false);
  label(this, "Label1", 8, 8, "The Number of Groups", txtNumOfGroup);
  txtGroupSize = parameterBox("group-size", "txtGroupSize", 144, 32, 65);
  label(this, "Label2", 8, 32, "Group Size  (Even Number)", txtGroupSize);
  txtMigration = parameterBox("migration", "txtMigration", 144, 56, 65);
  label(this, "Label14", 8, 56, "Migration", txtMigration);
  txtMU = parameterBox("mutation", "txtMU", 144, 80, 65);
  label(this, "Label4", 8, 80, "Mutation", txtMU);
  txtValue = parameterBox("value", "txtValue", 160, 104, 49);
  label(this, "Label6", 8, 104, "V", txtValue);
  txtCost = parameterBox("cost", "txtCost", 160, 128, 49);
  label(this, "Label7", 8, 128, "C", txtCost);
  txtBase = parameterBox("base-line", "txtBase", 160, 152, 49, false);
  label(this, "Label13", 8, 152, "Base Line", txtBase);
  txtCow = parameterBox("cows", "txtCow", 160, 176, 49);
  label(this, "Label17", 8, 176, "Cow", txtCow);
  txtLoss = parameterBox("dead-weight-loss", "txtLoss", 160, 200, 49, false);
  label(this, "Label18", 8, 200, "Dead Weight Loss", txtLoss);
  txtAmbiguity = parameterBox("ambiguity", "txtAmbiguity", 160, 224, 49, false);
  label(this, "Label8", 8, 224, "Ambiguity", txtAmbiguity);
  txtAdv = parameterBox("win-constant", "txtAdv", 160, 248, 49);
  label(this, "Label15", 8, 248, "Constant for winning prob.", txtAdv);
  txtNumOfGames = parameterBox("games", "txtNumOfGames", 160, 272, 49, false);
  label(this, "Label5", 8, 272, "# of Games Per Generation", txtNumOfGames);
  txtCost2 = parameterBox("second-order-cost", "txtCost2", 160, 304, 49);
  label(this, "Label10", 8, 304, "Cost of 2nd Punishment", txtCost2);
  txtConform = parameterBox("conformism", "txtConform", 160, 328, 49);
  label(this, "Label11", 8, 328, "Level of conformism (beta)", txtConform);

  cmbFreqOfGroup = new QComboBox(this);
  cmbFreqOfGroup->setObjectName("cmbFreqOfGroup");
  cmbFreqOfGroup->setGeometry(112, 352, 97, 21);
  cmbFreqOfGroup->setEditable(true);
  cmbFreqOfGroup->setInsertPolicy(QComboBox::NoInsert);
  for (const std::string_view item : kCompetitionItems) {
    cmbFreqOfGroup->addItem(QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())));
  }
  // The box is narrower than its items: its list opens as wide as the longest, a chosen
  // or typed text shows its beginning, and the tooltip shows it whole.
  QAbstractItemView* list = cmbFreqOfGroup->view();
  list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth());
  connect(cmbFreqOfGroup, &QComboBox::currentTextChanged, cmbFreqOfGroup, &QComboBox::setToolTip);
  cmbFreqOfGroup->setCurrentIndex(-1);
  cmbFreqOfGroup->setEditText("Choose a Value");
  const auto showBeginning = [this] { cmbFreqOfGroup->lineEdit()->setCursorPosition(0); };
  showBeginning();
  connect(cmbFreqOfGroup, &QComboBox::currentIndexChanged, this, showBeginning);
  connect(cmbFreqOfGroup->lineEdit(), &QLineEdit::editingFinished, this, showBeginning);
  label(this, "Label3", 8, 352, "Group War", cmbFreqOfGroup);

  txtRound = parameterBox("rounds", "txtRound", 160, 376, 49);
  label(this, "Label9", 8, 376, "The Number Of Rounds", txtRound);
  txtRandomSeed = edit(this, "txtRandomSeed", 160, 400, 49, "111111");
  label(this, "Label12", 8, 400, "Random Number Seed", txtRandomSeed);

  btnPunishment = new QRadioButton("Punishment Game", this);
  btnPunishment->setObjectName("btnPunishment");
  btnPunishment->setGeometry(8, 424, 145, 17);
  btnPunishment->setChecked(true);
  btnProperty = new QRadioButton("Property Rights Revolution", this);
  btnProperty->setObjectName("btnProperty");
  btnProperty->setGeometry(8, 448, 153, 17);

  Button1 = button(this, "Button1", 8, 472, "Setup");
  Button2 = button(this, "Button2", 80, 472, "Run");
  Button4 = button(this, "Button4", 152, 472, "Stop");
  Button5 = button(this, "Button5", 8, 512, "Slower");
  Button6 = button(this, "Button6", 80, 512, "Normal");
  Button3 = button(this, "Button3", 152, 512, "Close");

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setGeometry(8, 544, 201, 9);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
  lblMax0 = label(this, "lblMax0", 8, 552, "0");
  lblMaxQ1 = label(this, "lblMaxQ1", 49, 552, "1");
  lblMaxQ2 = label(this, "lblMaxQ2", 104, 552, "2");
  lblMaxQ3 = label(this, "lblMaxQ3", 152, 552, "3");
  lblMax = label(this, "lblMax", 184, 552, "4");

  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
  connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
  connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
  connect(btnPunishment, &QRadioButton::clicked, this, &TForm1::btnPunishmentClick);
  connect(btnProperty, &QRadioButton::clicked, this, &TForm1::btnPropertyClick);
}

void TForm1::FormCreate() {
  WindowGeometry self(*this);
  // Each setter moves one coordinate and keeps the other as it currently is, so both are needed to
  // leave the constructor's position for the screen's corner.
  self.setLeft(0);
  self.setTop(0);
  setWindowTitle("Quillmere");
  for (QLabel* scale : {lblMaxQ1, lblMaxQ2, lblMaxQ3, lblMax}) scale->setText(" ");
  // Setup is the only button enabled at first; Button1Click enables the others once the number of
  // rounds converts.
  for (QPushButton* b : {Button2, Button3, Button4, Button5, Button6}) b->setEnabled(false);
}

void TForm1::Button1Click() {
  // The right end of the scale shows the text as typed, before it is converted.
  lblMax->setText(txtRound->text());
  try {
    // Three conversions of the same text, as the scale is filled label by label.
    const std::int64_t quarter = StrToInt(txtRound->text().toStdString());
    // Integer division drops the remainder: 10 rounds give 2, 5 and 7. The last mark multiplies
    // before dividing, since 3 * (10 / 4) would give 6. The product is formed in 64 bits, where
    // three times 2147483647 still fits.
    lblMaxQ1->setText(QString::number(quarter / 4));
    const std::int64_t half = StrToInt(txtRound->text().toStdString());
    lblMaxQ2->setText(QString::number(half / 2));
    const std::int64_t threeQuarters = StrToInt(txtRound->text().toStdString());
    lblMaxQ3->setText(QString::number((3 * threeQuarters) / 4));
  } catch (const ConversionError& error) {
    // Returning here leaves the chart windows unarranged and the buttons as they were, so a failed
    // first Setup does not make Run available.
    showConversionError(error, txtRound);
    return;
  }
  // Labels do not grow with their text by themselves; without this, a longer number would be cut
  // off at the width of the earlier text.
  for (QLabel* scale : {lblMaxQ1, lblMaxQ2, lblMaxQ3, lblMax}) scale->adjustSize();
  arrangeChartWindows();
  // A Run pressed during a run starts nothing, so it stays disabled then.
  Button2->setEnabled(!driver_.running());
  for (QPushButton* b : {Button3, Button4, Button5, Button6}) b->setEnabled(true);
}

void TForm1::reportLogOpenFailure() {
  // Both markers are replaced in one call, so a path that itself contains "%2" is shown unchanged.
  showMessage(QString("The run log \"%1\" %2; runs go on without it.")
                  .arg(QString::fromStdString(log_.path()),
                       log_.inUse() ? "is in use by another run" : "could not be created"));
}

// Once per program start; the run goes on without the log.
void TForm1::reportLogWriteFailure() {
  if (log_.state() != RunLog::State::WriteFailed || logWriteFailureShown_) return;
  // Set before the message is shown: the dialog runs its own event loop, and a call arriving
  // meanwhile must find the flag set or it would open a second box.
  logWriteFailureShown_ = true;
  showMessage(QString("The run log could not be written (%1); runs go on without it.")
                  .arg(QString::fromStdString(log_.problem())));
}

void TForm1::Button2Click() {
  if (log_.state() == RunLog::State::Failed && !logFailureShown_) {
    logFailureShown_ = true;
    reportLogOpenFailure();
  }
  driver_.runSimulation();
  // processEvents makes the same check during a run; this one catches a failure in writes made
  // after its last call.
  reportLogWriteFailure();
  // The last generations may have been drawn less than 15 ms after a repaint and so be only in the
  // images; this brings them to the screen.
  repaintChartsNow();
}

void TForm1::Button3Click() {
  driver_.requestStop();
  log_.closeLog();
  // This leads to closeEvent, which asks for the stop and closes the log again. Both steps are
  // there as well because the window can be closed from its frame without this button.
  close();
}

void TForm1::Button4Click() {
  driver_.requestStop();
  Button2->setEnabled(true);
}

void TForm1::Button5Click() { driver_.setSlowMode(true); }

void TForm1::Button6Click() { driver_.setSlowMode(false); }

// Disabling keeps the box's text, and parameterTexts reads it in either game.
void TForm1::btnPunishmentClick() { txtAmbiguity->setEnabled(false); }

void TForm1::btnPropertyClick() { txtAmbiguity->setEnabled(true); }

// The design size is an outer size; the window manager's frame is known only once it has
// framed the shown window, which moves the client area.
void TForm1::moveEvent(QMoveEvent* event) {
  WindowGeometry self(*this);
  // No assumed frame is given to self, so a null frame means the window is not framed yet. The
  // flag limits the correction to one time; otherwise every later move would undo a size the user
  // has chosen.
  if (!outerSizeSet_ && !self.frame().isNull()) {
    outerSizeSet_ = true;
    // The setters subtract the frame: with 1 pixel at the left, right and bottom and 30 at the
    // top, the client area becomes 225 by 572, which makes 227 by 603 outside.
    self.setWidth(kDesignWidth);
    self.setHeight(kDesignHeight);
  }
  QWidget::moveEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
  driver_.requestStop();
  log_.closeLog();
  // The chart windows are closed along with the main one, so none of them outlives it on screen.
  for (QWidget* chart : std::initializer_list<QWidget*>{
           &charts_.Form2, &charts_.Form3, &charts_.Form4, &charts_.Form5, &charts_.Form6}) {
    chart->close();
  }
  event->accept();
  QCoreApplication::quit();
}

// Each line reads the values the lines before it have set. A chart window not framed yet
// gets the main window's frame, which the window manager gives it once it is shown.
void TForm1::arrangeChartWindows() {
  // These objects refer to the windows and hold no copy of their geometry, so a getter called
  // after a setter sees the new value. Reordering the lines below can therefore change the layout.
  WindowGeometry M(*this);
  WindowGeometry form2 = charts_.Form2.geometry(M.frame());
  WindowGeometry form3 = charts_.Form3.geometry(M.frame());
  WindowGeometry form4 = charts_.Form4.geometry(M.frame());
  WindowGeometry form5 = charts_.Form5.geometry(M.frame());
  WindowGeometry form6 = charts_.Form6.geometry(M.frame());

  charts_.Form2.setColor(Color::White);
  // With the main window at 0, 0 and 227 by 603 outside, Form2 becomes a 227 by 227 square at 227,
  // 0, touching the main window's right edge.
  form2.setWidth(M.Width());
  form2.setHeight(form2.Width());
  form2.setLeft(M.Left() + M.Width());
  form2.setTop(M.Top());
  charts_.Form2.setWindowTitle("Dynamics on Simplex");

  charts_.Form3.setColor(Color::White);
  // In that example Form3 lands at 454, 0 with Form2's size. Form5 gets the same place and size;
  // of the two, only Form5 is shown below.
  form3.setLeft(form2.Left() + form2.Width());
  form3.setTop(form2.Top());
  charts_.Form3.setWindowTitle("Group Dynamics");
  form3.setWidth(form2.Width());
  form3.setHeight(form2.Height());

  form5.setLeft(form2.Left() + form2.Width());
  form5.setTop(form2.Top());
  form5.setWidth(form2.Width());
  form5.setHeight(form2.Height());
  charts_.Form5.setColor(Color::White);
  charts_.Form5.setWindowTitle("Strategy Frequencies in Each Group");

  charts_.Form4.setColor(Color::White);
  form4.setLeft(M.Left() + M.Width());
  form4.setTop(form2.Top() + form2.Height());
  // Three chart widths, 681 in the example, at 227, 227 and 217 high. Form3 and Form5 must already
  // have their widths here.
  form4.setWidth(form2.Width() + form3.Width() + form5.Width());
  form4.setHeight(form2.Height() - 10);
  charts_.Form4.setWindowTitle(
      "Dynamics on the Evolution of Strategies: : Punisher (Blue), Sharer (Red), Grabber (Green)");

  charts_.Form6.setColor(Color::White);
  form6.setLeft(M.Left() + M.Width());
  // Directly below Form4: 227 + 217 puts it at 444 in the example.
  form6.setTop(form4.Top() + form4.Height());
  form6.setWidth(form2.Width() + form3.Width() + form5.Width());
  form6.setHeight(form4.Height());
  charts_.Form6.setWindowTitle("Average Payoffs");

  // Form3 and Form6 are placed above but not shown here; their canvases are still drawn on during
  // a run.
  charts_.Form5.show();
  charts_.Form4.show();
  charts_.Form2.show();
}

void TForm1::showParameters(const ParameterTexts& texts, std::int32_t seed) {
  for (const auto& [row, box] : boxes_) box->setText(QString::fromStdString(texts[*row]));
  cmbFreqOfGroup->setCurrentIndex(texts.competitionIndex);
  txtRandomSeed->setText(QString::number(seed));
  QRadioButton* game = texts.game == GameMode::Property ? btnProperty : btnPunishment;
  game->click();
}

QLineEdit* TForm1::parameterBox(std::string_view row, const char* name, int left, int top,
                                int width, bool enabled) {
  const Parameter& parameter = parameterNamed(row);
  QLineEdit* box = edit(this, name, left, top, width, parameter.defaultText.data(), enabled);
  boxes_.emplace_back(&parameter, box);
  return box;
}

QWidget* TForm1::boxOf(const Parameter& row) const {
  if (row.kind == ParameterKind::Competition) return cmbFreqOfGroup;
  for (const auto& [shown, box] : boxes_) {
    if (shown == &row) return box;
  }
  return nullptr;
}

// A row without a box keeps its default text. A typed text that names no item counts as
// no choice.
ParameterTexts TForm1::parameterTexts() const {
  ParameterTexts texts = ParameterTexts::defaults();
  for (const auto& [row, box] : boxes_) texts[*row] = box->text().toStdString();
  texts["competition"] = cmbFreqOfGroup->currentText().toStdString();
  texts.competitionIndex =
      cmbFreqOfGroup->findText(cmbFreqOfGroup->currentText(), Qt::MatchExactly);
  texts.game = gameMode();
  return texts;
}

// A parameter without a box can only come from the command line, and is named as the
// command line names it.
void TForm1::refuse(const ParameterRefusal& refusal) {
  QWidget* box = boxOf(*refusal.parameter);
  if (!box) {
    showBox(QMessageBox::Critical, QString::fromStdString(refusalText(refusal)));
  } else if (refusal.conversion) {
    showConversionError(*refusal.conversion, box);
  } else {
    showMessage(QString::fromStdString(refusal.message));
    box->setFocus();
  }
}

void TForm1::showMessage(const QString& message) { showBox(QMessageBox::NoIcon, message); }

// The conversion's own text, and on a second line the caption of the box that holds it.
void TForm1::showConversionError(const ConversionError& error, QWidget* box) {
  const QLabel* caption = nullptr;
  // Searches the window's labels for the one whose buddy is the box. The caption is used without a
  // null test, so a box passed here must have been given to label().
  for (const QLabel* l : findChildren<QLabel*>()) {
    if (l->buddy() == box) caption = l;
  }
  showBox(QMessageBox::Critical, QString::fromStdString(error.what()) + '\n' + caption->text());
  box->setFocus();
}

void TForm1::showBox(QMessageBox::Icon icon, const QString& message) {
  // A set sink receives the text in place of the dialog, without the icon, and nothing waits for
  // the user. The dialog's exec returns only when it is dismissed, and events are handled
  // meanwhile.
  if (messageSink) {
    messageSink(message);
  } else {
    MessageBox(icon, message, *this).exec();
  }
}

// Qt draws an empty range as "busy"; a run of no generations shows an empty bar instead.
void TForm1::setProgressRange(std::int32_t minimum, std::int32_t maximum) {
  // A range of 0 to 0 becomes 0 to 1 with the value at 0. A maximum below the minimum is treated
  // the same way.
  if (maximum > minimum) {
    ProgressBar1->setRange(minimum, maximum);
  } else {
    ProgressBar1->setRange(minimum, minimum + 1);
    ProgressBar1->setValue(minimum);
  }
}

void TForm1::setProgressPosition(std::int32_t position) { ProgressBar1->setValue(position); }

void TForm1::setRunEnabled(bool enabled) { Button2->setEnabled(enabled); }

void TForm1::processEvents() {
  // Checked at each call, so a log failure is reported while the run is still going. The call
  // below lets clicks on Stop, Slower and Normal reach their handlers during a run and lets
  // pending repaints happen.
  reportLogWriteFailure();
  QCoreApplication::processEvents();
}

GameMode TForm1::gameMode() const {
  // One of the two buttons is always checked, so testing one is enough.
  return btnPunishment->isChecked() ? GameMode::Punishment : GameMode::Property;
}

void TForm1::clearGroupDynamics() {
  clearGroupDynamicsWindow(charts_.Form3.canvas());
  // repaintChartsNow leaves Form3 out, so clearing has to request its repaint here.
  charts_.Form3.update();
}

void TForm1::drawGeneration(const GroupArray& groups, std::int32_t nGroups, std::int32_t generation,
                            std::int32_t gamesPerGeneration, const StrategySums& sums) {
  drawSimplex(charts_.Form2.canvas(), groups, nGroups);
  drawGroupBars(charts_.Form5.canvas(), groups, nGroups);
  strategyTimeSeries_.draw(charts_.Form4.canvas(), sums, nGroups, generation);
  averagePayoffChart_.draw(charts_.Form6.canvas(), groups, nGroups, generation, gamesPerGeneration);
  // Only the repaint is limited: generations finished 5 and 10 ms after the last one are drawn
  // into the images and wait, and one finished at 15 ms brings them all to the screen.
  if (sinceRepaint_.elapsed() >= kRepaintIntervalMs) repaintChartsNow();
}

void TForm1::repaintChartsNow() {
  // update() only schedules painting, which happens when events are next processed; for a hidden
  // window it does nothing.
  charts_.Form2.update();
  charts_.Form4.update();
  charts_.Form5.update();
  charts_.Form6.update();
  // The interval is counted from this request, including those Button2Click makes after a run.
  sinceRepaint_.restart();
}

}  // namespace quillmere
