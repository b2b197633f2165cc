// The main window as a user lives it: start, Setup, refused runs, runs, Stop, Close.
#include <sys/file.h>

#include <QAbstractItemView>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "model/Random.h"
#include "run/RunLog.h"
#include "support/TempFolder.h"
#include "sweep/SweepFixture.h"
#include "ui/ChartWindows.h"
#include "ui/WindowGeometry.h"
#include "ui/WindowOptions.h"
#include "ui/frmProperty.h"

namespace quillmere {
namespace {

// One program start: its log, random source, chart windows and main window.
struct Program {
  // The sink is set in the constructor's body, when messages already exists. While it is set,
  // messages are collected in the list instead of opening boxes; messageBoxes clears it to get the
  // real boxes.
  explicit Program(const QString& logPath) : log(logPath.toStdString()), form(log, rng, charts) {
    form.messageSink = [this](const QString& message) { messages << message; };
  }

  // The order of these members matters: form is built from references to log, rng and charts, so
  // they must be declared before it to be built first and destroyed after it.
  RunLog log;
  Random rng;
  ChartWindows charts;
  TForm1 form;
  QStringList messages;
};

// The header of a run with the default texts and "Every One Generation" chosen.
const QStringList kDefaultHeader = {
    "Number of Groups: 25",
    "Group Size: 20",
    "Mutation: 0.2",
    "Migration rate: 0.1",
    "Cost of 2nd Order Punishment: 0",
    "Conformism: 1",
    "Frequency of Group Competition: 1",
    "Cows: 3",
    "Ambiguity: 0",
    "*************************************************",
    "Round||frequency of G||frequency of S||frequency of P",
};
// The number of entries in kDefaultHeader. It is also the index of a run's first data row, so a
// changed header needs both edited together.
constexpr int kHeaderLines = 11;

const char* const kForm4Title =
    "Dynamics on the Evolution of Strategies: : Punisher (Blue), Sharer (Red), Grabber (Green)";

// Splits at every single blank, so an argument that itself holds a blank cannot be given this way,
// and two blanks in a row would yield an empty argument.
QStringList words(const char* text) { return QString(text).split(' '); }

// Tries the widget kinds in turn; QAbstractButton covers the push buttons and the radio buttons
// alike. The fallback text makes a widget of another kind fail its comparison instead of passing
// as empty.
QString textOf(const QWidget* widget) {
  if (auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text();
  if (auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->currentText();
  if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  return "<no text>";
}

// The mask drops the alpha byte, so only red, green and blue count. An image without pixels counts
// as white, which makes the check in shortRunFillsLogProgressAndCharts fail for it too.
bool whiteOnly(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if ((image.pixel(x, y) & 0xffffff) != 0xffffff) return false;
    }
  }
  return true;
}

// Builds the expected index column: generations(0, 3) gives 0, 1, 2, and a count of 0 or less
// gives an empty list.
QList<int> generations(int first, int count) {
  QList<int> result;
  for (int g = first; g < first + count; ++g) result << g;
  return result;
}

// The generation index of every row, in file order.
QList<int> rowGenerations(const QStringList& rows) {
  // toInt() gives 0 for a field that is no number. A stray header line among the rows therefore
  // shows up as an extra 0 and breaks the comparison with generations().
  QList<int> result;
  for (const QString& row : rows) result << row.section(',', 0, 0).toInt();
  return result;
}

// Acts once, inside the event processing of a running loop, when the progress bar has
// reached `at`.
class DuringRun : public QObject {
 public:
  // An interval of 0 makes the timer fire whenever the running loop lets Qt process events, so the
  // action runs in the middle of a run. The object must be created before Run is clicked, as that
  // click returns only after the run. The bar, and whatever the action captures by reference, must
  // outlive it.
  DuringRun(const QProgressBar* bar, int at, std::function<void()> action) {
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, [this, bar, at, action] {
      if (done_ || bar->value() < at) return;
      // Marked done and stopped before the action runs, because the action may process events
      // itself and would otherwise be entered a second time.
      done_ = true;
      timer_.stop();
      action();
    });
    timer_.start();
  }
  // Tests check this after the run; otherwise an action that never ran could go unnoticed.
  bool done() const { return done_; }

 private:
  QTimer timer_;
  bool done_ = false;
};

}  // namespace

// Qt Test calls the private slots by name: initTestCase once at the start, init and cleanup around
// every test row, and a slot ending in _data to supply the rows of the slot it is named after.
// Each row thus gets a new folder and a new Program, and only the sweep database and its seed are
// shared. The helpers drive the window with mouse and key events and read results back from its
// widgets and the log file.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void startState_data();
  void startState();
  void startWindow();
  void commandLineFillsTheBoxes_data();
  void commandLineFillsTheBoxes();

  void captionsFitTheirControls_data();
  void captionsFitTheirControls();
  void chosenFrequencyShowsItsBeginning_data();
  void chosenFrequencyShowsItsBeginning();
  void groupWarListShowsWholeItems();
  void setupFillsTheScale_data();
  void setupFillsTheScale();
  void setupWithRoundsThatAreNoInteger_data();
  void setupWithRoundsThatAreNoInteger();
  void setupArrangesTheChartWindows_data();
  void setupArrangesTheChartWindows();
  void setupTitlesAndShows_data();
  void setupTitlesAndShows();

  void refusedRunWritesNothing_data();
  void refusedRunWritesNothing();
  void messageBoxes_data();
  void messageBoxes();
  void shortRunFillsLogProgressAndCharts();
  void noGenerationsLeaveAnEmptyBar_data();
  void noGenerationsLeaveAnEmptyBar();
  void commandDuringRunEndsIt_data();
  void commandDuringRunEndsIt();
  void slowerAndNormalSetTheFlagsTheNextRunClears();
  void gameModeButtons();
  void runDuringRunStartsNothing();
  void secondRunAppendsItsOwnRows();
  void logThatCannotBeOpenedIsReportedAtStartAndAtTheFirstRun_data();
  void logThatCannotBeOpenedIsReportedAtStartAndAtTheFirstRun();
  void failedLogWriteIsReportedOnceAndRunsGoOn();

 private:
  // Valid only while program_ is set, from start() until cleanup(). A reference kept across
  // another start() would dangle, since start() replaces the Program.
  TForm1& form() { return program_->form; }
  ChartWindows& charts() { return program_->charts; }
  ChartWindow& chart(const QString& name);
  QRect outer(QWidget& window);
  void start(const QString& logPath);
  void click(QAbstractButton* button);
  void type(QLineEdit* box, const QString& text);
  void choose(int item);
  void prepareRun(int rounds);
  QByteArray logContent() const;
  QStringList logLines() const;
  QString pathOf(const QString& file) const;

  // Declared before program_, so that even without cleanup() the Program would be destroyed before
  // the folder that holds its log.
  std::unique_ptr<test::TempFolder> dir_;
  std::unique_ptr<Program> program_;
  // Lives as long as the test object, unlike dir_, because the database is written once and read
  // by a later test.
  const test::TempFolder sweepDir_;
  std::string sweepDatabase_;
  // The seed the plan gives to run 1, kept so that the replay row can expect it as text.
  std::int32_t replayedSeed_ = 0;
};

// A sweep of two points, migration 0.05 and 0.35, one run each; only the points matter.
void MainWindowTest::initTestCase() {
  // Two migration values with one replicate each give runs 0 and 1. Run 1 has migration 0.35,
  // which is what the "replayed run" row expects to see in the box.
  sweepDatabase_ = (sweepDir_.path() / "replay.sqlite").string();
  const SweepPlan plan = parseSweepFile(
      "generations = 40\nreplicates = 1\nseed = 5\n[parameters]\ngame = \"property\"\n"
      "competition = 4\nmigration = [0.05, 0.35]\nconformism = 2\ncows = 1.5\n"
      "ambiguity = 0.25\n",
      "replay.toml");
  ResultStore store = ResultStore::openForRun(sweepDatabase_, plan);
  // Every run of the plan is stored as finished, so the database is complete before a test replays
  // from it.
  for (std::int64_t run = 0; run < plan.runCount(); ++run) {
    store.write(testing::finishedRun(plan, run, 1));
  }
  replayedSeed_ = plan.seed(1);
}

// The folder must exist before start(), because pathOf() builds the log path from dir_.
void MainWindowTest::init() {
  dir_ = std::make_unique<test::TempFolder>();
  start(pathOf("log_property.txt"));
}

// The Program goes first, as its log lies in the folder that is removed next.
void MainWindowTest::cleanup() {
  program_.reset();
  dir_.reset();
}

void MainWindowTest::start(const QString& logPath) {
  // The old Program is destroyed before the new one is built. The assignment alone would build the
  // new one first, and two logs and two sets of windows would exist for a moment.
  program_.reset();
  program_ = std::make_unique<Program>(logPath);
  form().show();
  // Clicks and frame sizes need a window that is really on the screen. A failure here is recorded
  // but leaves only this helper; the calling test goes on.
  QVERIFY(QTest::qWaitForWindowExposed(&form()));
}

// A name other than the first four gives Form6, so a misspelt name in a test row is not noticed
// here.
ChartWindow& MainWindowTest::chart(const QString& name) {
  if (name == "Form2") return charts().Form2;
  if (name == "Form3") return charts().Form3;
  if (name == "Form4") return charts().Form4;
  if (name == "Form5") return charts().Form5;
  return charts().Form6;
}

// The outer rectangle; a window not shown yet counts with the frame it gets once shown.
QRect MainWindowTest::outer(QWidget& window) {
  const WindowGeometry g(window, WindowGeometry(form()).frame());
  return {g.Left(), g.Top(), g.Width(), g.Height()};
}

// On the left end, where radio buttons have their circle and push buttons their face.
void MainWindowTest::click(QAbstractButton* button) {
  // The events are delivered directly, so the call returns after the button's handler has
  // finished. A click on Run therefore comes back when the run is over, and tests that act during
  // a run need DuringRun. A disabled button ignores the click.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// The old text is deleted explicitly because typing an empty text sends no keys: without the
// Delete, the "migration empty" row would keep 0.1. Afterwards the cursor stands at the end of the
// text.
void MainWindowTest::type(QLineEdit* box, const QString& text) {
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Delete);
  QTest::keyClicks(box, text);
}

// With the arrow keys, as the drop-down list needs a pause between its opening and a click.
void MainWindowTest::choose(int item) {
  QComboBox* combo = form().cmbFreqOfGroup;
  // Each key press moves by one item. From the start state, index -1, choose(1) presses Down
  // twice, and item 4 needs five presses. The limit of 10 ends the loop if the keys have no
  // effect, and the comparison below then reports it.
  for (int tries = 0; combo->currentIndex() != item && tries < 10; ++tries) {
    QTest::keyClick(combo, combo->currentIndex() < item ? Qt::Key_Down : Qt::Key_Up);
  }
  QCOMPARE(combo->currentIndex(), item);
}

// Rounds typed, "Every One Generation" chosen, Setup pressed.
void MainWindowTest::prepareRun(int rounds) {
  // The rounds must be typed before Setup, which reads them for the scale and enables Run only if
  // they are an integer. Choosing the frequency replaces "Choose a Value", with which a run is
  // refused.
  type(form().txtRound, QString::number(rounds));
  choose(1);
  click(form().Button1);
  QVERIFY(form().Button2->isEnabled());
}

// Opens the file anew by its path, so it can be called in the middle of a run and sees what has
// reached the file by then. A file that cannot be opened gives the same empty result as an empty
// one.
QByteArray MainWindowTest::logContent() const {
  QFile file(QString::fromStdString(program_->log.path()));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// A line without its CR LF stays in the list as it is, so comparisons catch it.
QStringList MainWindowTest::logLines() const {
  const QByteArray content = logContent();
  if (content.isEmpty()) return {};
  // Text that ends in CR LF splits into one empty string too many: "a", CR LF, "b", CR LF gives
  // "a", "b" and "". The next line removes only that last one, so empty lines in between stay
  // visible.
  QStringList lines = QString::fromLatin1(content).split("\r\n");
  if (lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// Only joins the path and creates nothing. The "missing folder" row relies on that: its subfolder
// does not exist when the log is opened.
QString MainWindowTest::pathOf(const QString& file) const {
  return QString::fromStdString((dir_->path() / file.toStdString()).string());
}

// Each row is named after the control, and the same string is the object name by which startState
// finds the widget. The scale labels hold a single blank before Setup, not an empty text.
void MainWindowTest::startState_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("enabled");

  struct Row {
    const char* control;
    const char* text;
    bool enabled;
  };
  // Of the push buttons only Setup is enabled before the first Setup. The ambiguity box is
  // disabled because the window starts in the punishment game; gameModeButtons checks that it
  // follows the mode.
  const Row rows[] = {
      {"Label1", "The Number of Groups", true},
      {"txtNumOfGroup", "25", false},
      {"Label2", "Group Size  (Even Number)", true},
      {"txtGroupSize", "20", true},
      {"Label14", "Migration", true},
      {"txtMigration", "0.1", true},
      {"Label4", "Mutation", true},
      {"txtMU", "0.2", true},
      {"Label6", "V", true},
      {"txtValue", "2", true},
      {"Label7", "C", true},
      {"txtCost", "3", true},
      {"Label13", "Base Line", true},
      {"txtBase", "0", false},
      {"Label17", "Cow", true},
      {"txtCow", "3", true},
      {"Label18", "Dead Weight Loss", true},
      {"txtLoss", "0", false},
      {"Label8", "Ambiguity", true},
      {"txtAmbiguity", "0.00", false},
      {"Label15", "Constant for winning prob.", true},
      {"txtAdv", "0.2", true},
      {"Label5", "# of Games Per Generation", true},
      {"txtNumOfGames", "5", false},
      {"Label10", "Cost of 2nd Punishment", true},
      {"txtCost2", "0", true},
      {"Label11", "Level of conformism (beta)", true},
      {"txtConform", "1", true},
      {"Label3", "Group War", true},
      {"cmbFreqOfGroup", "Choose a Value", true},
      {"Label9", "The Number Of Rounds", true},
      {"txtRound", "10000", true},
      {"Label12", "Random Number Seed", true},
      {"txtRandomSeed", "111111", true},
      {"btnPunishment", "Punishment Game", true},
      {"btnProperty", "Property Rights Revolution", true},
      {"Button1", "Setup", true},
      {"Button2", "Run", false},
      {"Button4", "Stop", false},
      {"Button5", "Slower", false},
      {"Button6", "Normal", false},
      {"Button3", "Close", false},
      {"lblMax0", "0", true},
      {"lblMaxQ1", " ", true},
      {"lblMaxQ2", " ", true},
      {"lblMaxQ3", " ", true},
      {"lblMax", " ", true},
  };
  for (const Row& row : rows) {
    QTest::newRow(row.control) << row.control << row.text << row.enabled;
  }
}

void MainWindowTest::startState() {
  QFETCH(QString, control);
  QFETCH(QString, text);
  QFETCH(bool, enabled);
  // Looks the widget up by its object name, so renaming an object breaks the test even if the
  // window looks the same.
  const QWidget* widget = form().findChild<QWidget*>(control);
  QVERIFY(widget);
  QCOMPARE(textOf(widget), text);
  QCOMPARE(widget->isEnabled(), enabled);
  QVERIFY(widget->isVisible());
}

void MainWindowTest::startWindow() {
  QCOMPARE(form().windowTitle(), QString("Quillmere"));
  // The outer size, frame included. Its width of 227 is the measure for the chart windows in
  // setupArrangesTheChartWindows.
  QCOMPARE(outer(form()), QRect(0, 0, 227, 603));

  const QComboBox* combo = form().cmbFreqOfGroup;
  // No item is chosen at the start: "Choose a Value" is only the text in the edit field and is not
  // among the five items listed below.
  QCOMPARE(combo->currentIndex(), -1);
  QCOMPARE(combo->currentText(), QString("Choose a Value"));
  QCOMPARE(combo->lineEdit()->cursorPosition(), 0);  // the box shows the text's beginning
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  QCOMPARE(items,
           QStringList({"No Group Competition", "Every One Generation", "Every Two Generation",
                        "Every Three Generation", "Every Four Generation"}));

  QVERIFY(form().btnPunishment->isChecked());
  QVERIFY(!form().btnProperty->isChecked());
  QCOMPARE(form().gameMode(), GameMode::Punishment);
  QCOMPARE(form().ProgressBar1->minimum(), 0);
  // The range before any run. refusedRunWritesNothing uses the same 100 to show that a refused run
  // did not touch the bar.
  QCOMPARE(form().ProgressBar1->maximum(), 100);
  for (const char* name : {"Form2", "Form3", "Form4", "Form5", "Form6"}) {
    QVERIFY2(!chart(name).isVisible(), name);
  }
}

// Every caption and default text must show whole in its control with the font the window
// actually gets; a font change that clips one fails here.
// Rows: the arguments; every box's text in the order of the window, the seed's last; the
// "Group War" item; whether the property game is chosen; the title; whether Run is pressed.
void MainWindowTest::commandLineFillsTheBoxes_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QStringList>("boxes");
  QTest::addColumn<int>("groupWar");
  QTest::addColumn<bool>("property");
  QTest::addColumn<QString>("title");
  QTest::addColumn<bool>("run");

  // In the order in which commandLineFillsTheBoxes reads the boxes: index 2 is migration, 3
  // mutation, 13 conformism, 14 rounds, 15 the seed. The seed is 1 here, whereas the window by
  // itself starts with 111111.
  const QStringList defaults = {"25", "20",   "0.1", "0.2", "2", "3", "0",     "3",
                                "0",  "0.00", "0.2", "5",   "0", "1", "10000", "1"};
  // Only the three boxes named by options differ from the defaults; the options must not disturb
  // the others.
  QStringList brief = defaults;
  brief[2] = "0.2";
  brief[13] = "3";
  brief[15] = "7";
  QTest::newRow("some options")
      << words("--migration 0.2 --conformism 3 --seed 7 --game property --competition 2") << brief
      << 2 << true << "Quillmere" << false;
  // The texts must reach the boxes unchanged: "+0.05" keeps its sign and "1e-2" is not rewritten
  // as 0.01. The expected list follows the order of the boxes, not the order of the options.
  QTest::newRow("every option, as typed")
      << words(
             "--groups 12 --group-size 8 --migration +0.05 --mutation 1e-2 --value 4.7 "
             "--cost 1 --base-line 0.5 --cows 2.25 --dead-weight-loss 0.1 --ambiguity 0.3 "
             "--win-constant 0.4 --games 3 --second-order-cost 0.2 --conformism 2 "
             "--rounds 500 --competition 0 --game punishment --seed 2147483646 --run")
      << words("12 8 +0.05 1e-2 4.7 1 0.5 2.25 0.1 0.3 0.4 3 0.2 2 500 2147483646") << 0 << false
      << "Quillmere" << true;
  QTest::newRow("only --run: quillmere-cli's defaults")
      << QStringList{"--run"} << defaults << 1 << false << "Quillmere" << true;
  // The values come from the database written by initTestCase: migration 0.35, cows 1.5, ambiguity
  // 0.25, conformism 2, and 40 generations as the rounds. Competition 4 selects item 4, and
  // parameters the sweep file leaves out show their defaults.
  QTest::newRow("replayed run") << QStringList{"--replay", QString::fromStdString(sweepDatabase_),
                                               "1", "--run"}
                                << QStringList{"25", "20",   "0.35", "0.2",
                                               "2",  "3",    "0",    "1.5",
                                               "0",  "0.25", "0.2",  "5",
                                               "0",  "2",    "40",   QString::number(replayedSeed_)}
                                << 4 << true << "run 1 of replay.sqlite" << true;
}

void MainWindowTest::commandLineFillsTheBoxes() {
  QFETCH(QStringList, arguments);
  QFETCH(QStringList, boxes);
  QFETCH(int, groupWar);
  QFETCH(bool, property);
  QFETCH(QString, title);
  QFETCH(bool, run);
  // This local vector hides the helper words(). It starts with the program name, as the arguments
  // of a real start do.
  std::vector<std::string> words{"quillmere"};
  for (const QString& argument : arguments) words.push_back(argument.toStdString());
  std::vector<char*> argv;
  // The pointers are taken in a second loop, after the vector is complete. Adding another string
  // later could move the strings and leave the earlier pointers dangling.
  for (std::string& word : words) argv.push_back(word.data());
  const ParsedWindowCommandLine parsed =
      parseWindowCommandLine(static_cast<int>(argv.size()), argv.data());
  // Both optionals are checked before they are dereferenced below. options is empty if there is
  // nothing to open a window with, and texts if there are no parameters to show.
  QVERIFY(parsed.options && parsed.options->texts);
  QCOMPARE(QString::fromStdString(parsed.options->title), title);
  // Only the parsed wish to run is compared; nothing is run in this test.
  QCOMPARE(parsed.options->run, run);

  form().showParameters(*parsed.options->texts, parsed.options->seed);
  QStringList shown;
  for (const QLineEdit* box :
       {form().txtNumOfGroup, form().txtGroupSize, form().txtMigration, form().txtMU,
        form().txtValue, form().txtCost, form().txtBase, form().txtCow, form().txtLoss,
        form().txtAmbiguity, form().txtAdv, form().txtNumOfGames, form().txtCost2,
        form().txtConform, form().txtRound, form().txtRandomSeed}) {
    shown << box->text();
  }
  QCOMPARE(shown, boxes);
  QCOMPARE(form().cmbFreqOfGroup->currentIndex(), groupWar);
  // The item's index doubles as the competition value, so the table of item texts is read with the
  // same number that selects the item.
  QCOMPARE(form().cmbFreqOfGroup->currentText(), QString(kCompetitionItems[groupWar].data()));
  QCOMPARE(form().btnProperty->isChecked(), property);
  QCOMPARE(form().btnPunishment->isChecked(), !property);
  // Filling the boxes must also switch the mode completely: the ambiguity box is enabled in the
  // property game only.
  QCOMPARE(form().txtAmbiguity->isEnabled(), property);
  QCOMPARE(form().gameMode(), property ? GameMode::Property : GameMode::Punishment);
}

// One row for each control, so a failure names the control whose text is clipped. The scale labels
// are left out, as their text changes with the rounds.
void MainWindowTest::captionsFitTheirControls_data() {
  QTest::addColumn<QString>("control");
  const char* const controls[] = {
      "Label1",      "Label2",       "Label14",       "Label4",         "Label6",
      "Label7",      "Label13",      "Label17",       "Label18",        "Label8",
      "Label15",     "Label5",       "Label10",       "Label11",        "Label3",
      "Label9",      "Label12",      "txtNumOfGroup", "txtGroupSize",   "txtMigration",
      "txtMU",       "txtValue",     "txtCost",       "txtBase",        "txtCow",
      "txtLoss",     "txtAmbiguity", "txtAdv",        "txtNumOfGames",  "txtCost2",
      "txtConform",  "txtRound",     "txtRandomSeed", "cmbFreqOfGroup", "btnPunishment",
      "btnProperty", "Button1",      "Button2",       "Button4",        "Button5",
      "Button6",     "Button3",
  };
  for (const char* control : controls) QTest::newRow(control) << control;
}

void MainWindowTest::captionsFitTheirControls() {
  QFETCH(QString, control);
  QWidget* widget = form().findChild<QWidget*>(control);
  QVERIFY(widget);
  const QFontMetrics metrics(widget->font());
  const QString text = textOf(widget);
  // Measured with the font the widget really has, which depends on the machine. The failure
  // message therefore names the font family as well as both widths.
  const int needed = metrics.horizontalAdvance(text);
  int room = 0;
  QStyle* style = widget->style();
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    // Up to the box it names, which stands to its right.
    QVERIFY(label->buddy());
    // The label's own width does not count: its text may run on as far as the left edge of the box
    // it names. A label without a buddy has no such limit, so it fails the check above.
    room = label->buddy()->x() - label->x();
  } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
    // The text has what is left after the circle and the gap beside it, both asked from the style
    // because they differ between styles.
    room = radio->width() - style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) -
           style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
  } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
    room = button->width() - 2 * style->pixelMetric(QStyle::PM_ButtonMargin);
  } else {
    QLineEdit* edit = qobject_cast<QLineEdit*>(widget);
    // The remaining controls are line edits and the one combo box, whose text stands in its inner
    // line edit.
    if (!edit) edit = qobject_cast<QComboBox*>(widget)->lineEdit();
    QVERIFY(edit);
    // A line edit keeps a margin of 2 pixels on either side of its text.
    room =
        edit->contentsRect().width() - edit->textMargins().left() - edit->textMargins().right() - 4;
  }
  // An exact fit is accepted: a text of 90 pixels passes in a room of 90 and fails in one of 89.
  QVERIFY2(needed <= room, qPrintable(QString("\"%1\" needs %2 pixels of %3 in %4")
                                          .arg(text)
                                          .arg(needed)
                                          .arg(room)
                                          .arg(QFontInfo(widget->font()).family())));
}

void MainWindowTest::chosenFrequencyShowsItsBeginning_data() {
  QTest::addColumn<bool>("typed");
  QTest::newRow("chosen with the arrow keys") << false;
  QTest::newRow("typed, then Setup pressed") << true;
}

// The item's text is wider than the box can be relied on to show, so the cursor position decides
// which part is seen. Position 0 shows the beginning, both after a choice by key and after a Setup
// that follows typing.
void MainWindowTest::chosenFrequencyShowsItsBeginning() {
  QFETCH(bool, typed);
  QLineEdit* edit = form().cmbFreqOfGroup->lineEdit();
  if (typed) {
    QTest::mouseClick(edit, Qt::LeftButton);
    type(edit, "Every Four Generation");
    // Typing leaves the cursor at the end. Checking that first proves that the position of 0 below
    // comes from pressing Setup.
    QCOMPARE(edit->cursorPosition(), edit->text().size());
    click(form().Button1);
  } else {
    choose(4);
  }
  QCOMPARE(edit->text(), QString("Every Four Generation"));
  QCOMPARE(edit->cursorPosition(), 0);
}

void MainWindowTest::groupWarListShowsWholeItems() {
  QComboBox* combo = form().cmbFreqOfGroup;
  QCOMPARE(combo->toolTip(), QString("Choose a Value"));
  // The width is compared again after the list has closed: the list may be wide enough for its
  // items, but the box must keep its 97 pixels.
  QCOMPARE(combo->width(), 97);

  combo->showPopup();
  QAbstractItemView* list = combo->view();
  // The list may take a moment to open, so this waits for it; its rectangles mean nothing before.
  QTRY_VERIFY(list->isVisible());
  const QFontMetrics metrics(list->font());
  for (int i = 0; i < combo->count(); ++i) {
    const QModelIndex item = list->model()->index(i, 0);
    // Cut to the visible part of the list, so an item that reaches beyond the edge counts only
    // with what can be seen.
    const int shown = list->visualRect(item).intersected(list->viewport()->rect()).width();
    // Two conditions: the item has the width the view asks for, and it is wider than its bare
    // text, so the last letter does not touch the edge.
    QVERIFY2(shown >= list->sizeHintForIndex(item).width(), qPrintable(combo->itemText(i)));
    QVERIFY2(shown > metrics.horizontalAdvance(combo->itemText(i)), qPrintable(combo->itemText(i)));
  }
  combo->hidePopup();
  QCOMPARE(combo->width(), 97);

  // The tooltip shows the chosen item whole, and a typed text as typed.
  for (int item : {3, 2}) {
    choose(item);
    QCOMPARE(combo->toolTip(), combo->itemText(item));
  }
  type(combo->lineEdit(), "Every Now And Then");
  QCOMPARE(combo->toolTip(), QString("Every Now And Then"));
}

// The scale is 0, a quarter, a half, three quarters and all of the rounds, as integers. For 10 the
// exact quarters 2.5 and 7.5 become 2 and 7. For -7 they are -1.75, -3.5 and -5.25 and become -1,
// -3 and -5; rounding down would give -2, -4 and -6.
void MainWindowTest::setupFillsTheScale_data() {
  QTest::addColumn<QString>("rounds");
  QTest::addColumn<QStringList>("scale");

  QTest::newRow("10000") << "10000" << QStringList{"0", "2500", "5000", "7500", "10000"};
  QTest::newRow("10") << "10" << QStringList{"0", "2", "5", "7", "10"};
  QTest::newRow("-7 truncates toward zero") << "-7" << QStringList{"0", "-1", "-3", "-5", "-7"};
}

void MainWindowTest::setupFillsTheScale() {
  QFETCH(QString, rounds);
  QFETCH(QStringList, scale);
  type(form().txtRound, rounds);
  click(form().Button1);

  const QStringList shown = {form().lblMax0->text(), form().lblMaxQ1->text(),
                             form().lblMaxQ2->text(), form().lblMaxQ3->text(),
                             form().lblMax->text()};
  QCOMPARE(shown, scale);
  // One successful Setup enables all six buttons, also for a negative number of rounds, which is
  // accepted without a message.
  for (QPushButton* button : {form().Button1, form().Button2, form().Button3, form().Button4,
                              form().Button5, form().Button6}) {
    QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
  }
  QVERIFY(program_->messages.isEmpty());
}

// The second row shows that a failed Setup undoes nothing: the quarters of 10 stay at 2, 5 and 7,
// and the buttons enabled by the first Setup stay enabled.
void MainWindowTest::setupWithRoundsThatAreNoInteger_data() {
  QTest::addColumn<bool>("setUpBefore");
  QTest::addColumn<QString>("rounds");
  QTest::addColumn<QStringList>("quarters");
  QTest::addColumn<bool>("runEnabled");

  QTest::newRow("fresh window") << false << "abc" << QStringList{" ", " ", " "} << false;
  QTest::newRow("after a Setup with 10") << true << "12.5" << QStringList{"2", "5", "7"} << true;
}

void MainWindowTest::setupWithRoundsThatAreNoInteger() {
  QFETCH(bool, setUpBefore);
  QFETCH(QString, rounds);
  QFETCH(QStringList, quarters);
  QFETCH(bool, runEnabled);
  if (setUpBefore) {
    type(form().txtRound, "10");
    click(form().Button1);
  }
  // Recorded instead of assumed, because Form2 is hidden in the fresh window and visible after the
  // earlier Setup.
  const bool form2Shown = charts().Form2.isVisible();
  const QRect form2Before = outer(charts().Form2);
  // Moved, so that an arrangement would show.
  WindowGeometry(form()).setLeft(30);

  type(form().txtRound, rounds);
  click(form().Button1);

  // The message quotes the text as typed and names the box by its caption on a second line.
  QCOMPARE(program_->messages,
           QStringList{"'" + rounds + "' is not a valid integer value\nThe Number Of Rounds"});
  QCOMPARE(form().focusWidget(), form().txtRound);
  // The right end of the scale shows the refused text as typed, while the quarters below keep what
  // they had: the text is shown before its conversion fails.
  QCOMPARE(form().lblMax->text(), rounds);
  QCOMPARE(QStringList({form().lblMaxQ1->text(), form().lblMaxQ2->text(), form().lblMaxQ3->text()}),
           quarters);
  QCOMPARE(form().lblMax0->text(), QString("0"));
  for (QPushButton* button :
       {form().Button2, form().Button3, form().Button4, form().Button5, form().Button6}) {
    QCOMPARE(button->isEnabled(), runEnabled);
  }
  QVERIFY(form().Button1->isEnabled());
  QCOMPARE(charts().Form2.isVisible(), form2Shown);
  // The main window has moved to 30 in the meantime, so an unchanged rectangle proves that the
  // failed Setup ended before arranging the charts.
  QCOMPARE(outer(charts().Form2), form2Before);
}

// With W as the main window's width, Form2 is a square of W beside it and Form3 a square beside
// Form2. Form4 lies below, 3W wide and W - 10 high, and Form6 has the same size below Form4. Form5
// takes the same place as Form3. For W = 227 the lower two are 681 by 217, at 227 and at 227 + 217
// = 444.
void MainWindowTest::setupArrangesTheChartWindows_data() {
  QTest::addColumn<bool>("setUpBefore");
  QTest::addColumn<QRect>("main");
  QTest::addColumn<QRect>("form2");
  QTest::addColumn<QRect>("form3");
  QTest::addColumn<QRect>("form4");
  QTest::addColumn<QRect>("form5");
  QTest::addColumn<QRect>("form6");

  QTest::newRow("227 wide at the top left")
      << false << QRect(0, 0, 227, 603) << QRect(227, 0, 227, 227) << QRect(454, 0, 227, 227)
      << QRect(227, 227, 681, 217) << QRect(454, 0, 227, 227) << QRect(227, 444, 681, 217);
  // The position is added to each place: Form2 starts at 10 + 300 = 310, Form4 at 20 + 300 = 320
  // from the top, and Form6 at 320 + 290 = 610. The earlier Setup makes sure that windows already
  // shown are moved and resized too.
  QTest::newRow("moved and widened after a first Setup")
      << true << QRect(10, 20, 300, 603) << QRect(310, 20, 300, 300) << QRect(610, 20, 300, 300)
      << QRect(310, 320, 900, 290) << QRect(610, 20, 300, 300) << QRect(310, 610, 900, 290);
}

void MainWindowTest::setupArrangesTheChartWindows() {
  QFETCH(bool, setUpBefore);
  QFETCH(QRect, main);
  if (setUpBefore) click(form().Button1);
  WindowGeometry mainWindow(form());
  mainWindow.setLeft(main.left());
  mainWindow.setTop(main.top());
  mainWindow.setWidth(main.width());
  mainWindow.setHeight(main.height());
  // Makes sure the window really took the requested geometry; otherwise wrong places of the charts
  // below could not be blamed on Setup.
  QCOMPARE(outer(form()), main);

  click(form().Button1);

  QFETCH(QRect, form2);
  QFETCH(QRect, form3);
  QFETCH(QRect, form4);
  QFETCH(QRect, form5);
  QFETCH(QRect, form6);
  QCOMPARE(outer(charts().Form2), form2);
  QCOMPARE(outer(charts().Form3), form3);
  QCOMPARE(outer(charts().Form4), form4);
  QCOMPARE(outer(charts().Form5), form5);
  QCOMPARE(outer(charts().Form6), form6);
  // The charts draw at the outer sizes, also in a window not framed yet.
  for (const char* name : {"Form2", "Form3", "Form4", "Form5", "Form6"}) {
    const Canvas& canvas = chart(name).canvas();
    QCOMPARE(QSize(canvas.Width(), canvas.Height()), outer(chart(name)).size());
  }
}

// Form3 and Form6 get their title, background and place like the others but stay hidden. Form3
// would lie exactly where Form5 is shown.
void MainWindowTest::setupTitlesAndShows_data() {
  QTest::addColumn<QString>("window");
  QTest::addColumn<QString>("title");
  QTest::addColumn<bool>("shown");

  QTest::newRow("Form2") << "Form2"
                         << "Dynamics on Simplex" << true;
  QTest::newRow("Form3") << "Form3"
                         << "Group Dynamics" << false;
  QTest::newRow("Form4") << "Form4" << kForm4Title << true;
  QTest::newRow("Form5") << "Form5"
                         << "Strategy Frequencies in Each Group" << true;
  QTest::newRow("Form6") << "Form6"
                         << "Average Payoffs" << false;
}

void MainWindowTest::setupTitlesAndShows() {
  QFETCH(QString, window);
  QFETCH(QString, title);
  QFETCH(bool, shown);
  click(form().Button1);
  ChartWindow& w = chart(window);
  QCOMPARE(w.windowTitle(), title);
  QCOMPARE(w.isVisible(), shown);
  QCOMPARE(w.palette().color(QPalette::Window), QColor(Qt::white));
}

// Each row spoils one box of an otherwise valid setting and names the message and the box that
// must get the focus. There are two kinds of refusal: a value that breaks a rule has a message of
// its own, and a text that is no number is quoted, with the box's caption on the second line.
void MainWindowTest::refusedRunWritesNothing_data() {
  QTest::addColumn<QString>("box");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("focus");

  QTest::newRow("group size 21") << "txtGroupSize"
                                 << "21"
                                 << "Group size must be even number!"
                                 << "txtGroupSize";
  // 0 and 52 are both even, so they pass the check for even numbers and reach the one for the
  // range, just outside its ends of 2 and 50.
  QTest::newRow("group size 0") << "txtGroupSize"
                                << "0"
                                << "Group size must be between 2 and 50!"
                                << "txtGroupSize";
  QTest::newRow("group size 52") << "txtGroupSize"
                                 << "52"
                                 << "Group size must be between 2 and 50!"
                                 << "txtGroupSize";
  QTest::newRow("no frequency chosen") << "cmbFreqOfGroup"
                                       << "Choose a Value"
                                       << "Choose a value for the frequency of group competition!!"
                                       << "cmbFreqOfGroup";
  QTest::newRow("conformism 0") << "txtConform"
                                << "0"
                                << "Level of Conformism must be a positive integer!!"
                                << "txtConform";
  // Only a negative cost is refused: the default of 0 is used by the valid runs in these tests.
  QTest::newRow("second-order cost -0.5") << "txtCost2"
                                          << "-0.5"
                                          << "Cost for 2nd Order Punishment must be positive!!"
                                          << "txtCost2";
  // 1.5 fails as an integer and never reaches the rule for positive values that refuses 0 in the
  // row above.
  QTest::newRow("conformism 1.5")
      << "txtConform"
      << "1.5"
      << "'1.5' is not a valid integer value\nLevel of conformism (beta)"
      << "txtConform";
  QTest::newRow("rounds abc") << "txtRound"
                              << "abc"
                              << "'abc' is not a valid integer value\nThe Number Of Rounds"
                              << "txtRound";
  QTest::newRow("mutation with a decimal comma")
      << "txtMU"
      << "0,2"
      << "'0,2' is not a valid floating point value\nMutation"
      << "txtMU";
  QTest::newRow("migration empty") << "txtMigration"
                                   << ""
                                   << "'' is not a valid floating point value\nMigration"
                                   << "txtMigration";
  QTest::newRow("V of x") << "txtValue"
                          << "x"
                          << "'x' is not a valid floating point value\nV"
                          << "txtValue";
  // The largest double is about 1.8e308. A text beyond it is refused like one that is no number,
  // and is not taken as infinity.
  QTest::newRow("cows beyond a double") << "txtCow"
                                        << "1e400"
                                        << "'1e400' is not a valid floating point value\nCow"
                                        << "txtCow";
}

void MainWindowTest::refusedRunWritesNothing() {
  QFETCH(QString, box);
  QFETCH(QString, text);
  QFETCH(QString, message);
  QFETCH(QString, focus);
  prepareRun(2);
  QWidget* target = form().findChild<QWidget*>(box);
  QVERIFY(target);
  QLineEdit* edit = qobject_cast<QLineEdit*>(target);
  if (!edit) edit = qobject_cast<QComboBox*>(target)->lineEdit();
  // Kept so that the box can be restored for the valid run at the end.
  const QString original = edit->text();
  type(edit, text);
  // Moves the focus away from the box under test, so that finding it there afterwards shows that
  // the refusal put it there.
  form().Button1->setFocus();

  click(form().Button2);

  QCOMPARE(program_->messages, QStringList{message});
  QWidget* expected = form().findChild<QWidget*>(focus);
  QWidget* focused = form().focusWidget();
  // In the combo box the focus may be held by its inner line edit, so a child of the expected
  // widget counts as well.
  QVERIFY2(focused == expected || expected->isAncestorOf(focused),
           qPrintable(focused ? focused->objectName() : QString("nothing")));
  // Not even the header may be written: all boxes are checked before anything reaches the log.
  QCOMPARE(logContent(), QByteArray());
  QVERIFY(form().Button2->isEnabled());
  QCOMPARE(form().ProgressBar1->maximum(), 100);

  // The refusal left the log open: a valid Run still reaches the file.
  type(edit, original);
  // Run is still enabled, so no new Setup is needed. The message count stays at 1, and the file
  // holds just one header and the generations 0 and 1.
  click(form().Button2);
  QCOMPARE(program_->messages.size(), 1);
  const QStringList lines = logLines();
  QCOMPARE(lines.mid(0, kHeaderLines), kDefaultHeader);
  QCOMPARE(rowGenerations(lines.mid(kHeaderLines)), generations(0, 2));
}

// The same refusal is shown with the window at the left edge and at 300, as the place of the box
// depends on the room there. The conversion error differs in its icon: it has the critical one, a
// broken rule has none.
void MainWindowTest::messageBoxes_data() {
  QTest::addColumn<QString>("box");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("mainLeft");
  QTest::addColumn<int>("icon");
  QTest::addColumn<QString>("message");

  const int none = QMessageBox::NoIcon;
  const int error = QMessageBox::Critical;
  QTest::newRow("refusal, window at the left edge")
      << "txtGroupSize"
      << "21" << 0 << none << "Group size must be even number!";
  QTest::newRow("refusal, window in the middle")
      << "txtGroupSize"
      << "21" << 300 << none << "Group size must be even number!";
  QTest::newRow("conversion error, window in the middle")
      << "txtMigration"
      << "" << 300 << error << "'' is not a valid floating point value\nMigration";
}

// The boxes themselves, as the user sees them: icon, text and place.
void MainWindowTest::messageBoxes() {
  QFETCH(QString, box);
  QFETCH(QString, text);
  QFETCH(int, mainLeft);
  QFETCH(int, icon);
  QFETCH(QString, message);
  prepareRun(2);
  type(form().findChild<QLineEdit*>(box), text);
  WindowGeometry(form()).setLeft(mainLeft);
  // Without a sink the form opens real message boxes, which block until they are closed.
  form().messageSink = nullptr;

  QRect shown;
  int shownIcon = -1;
  QString shownText;
  // Queued before the click, because the click does not return while the box is open. The timer
  // fires inside the box's own event loop, notes what is shown and closes the box so that the test
  // can go on.
  QTimer::singleShot(0, this, [&] {
    auto* messageBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // If no box is open, the values keep their initial state and the comparison of the text below
    // fails.
    if (!messageBox) return;
    shown = outer(*messageBox);
    shownIcon = messageBox->icon();
    shownText = messageBox->text();
    messageBox->accept();
  });
  click(form().Button2);

  QCOMPARE(shownText, message);
  QCOMPARE(shownIcon, icon);
  const QRect main = outer(form());
  const QRect screen = form().screen()->availableGeometry();
  QVERIFY(screen.contains(shown));
  // One pixel of difference is allowed, since the centre of an odd height and that of an even
  // height cannot coincide exactly.
  QVERIFY(qAbs(shown.center().y() - main.center().y()) <= 1);
  // A centred box fits as long as half its width is no more than mainLeft plus half the window.
  // With a window 227 wide at 0, a box must be narrower than 227 to be centred; at 300 the limit
  // is 227 + 600 = 827.
  if (shown.width() < main.width() + 2 * mainLeft) {
    QVERIFY(qAbs(shown.center().x() - main.center().x()) <= 1);
  } else {
    // Wider than the room left of the window's centre: at the screen's edge, whole.
    QCOMPARE(shown.left(), screen.left());
  }
  QCOMPARE(logContent(), QByteArray());
}

void MainWindowTest::shortRunFillsLogProgressAndCharts() {
  prepareRun(20);
  click(form().Button2);

  const QByteArray raw = logContent();
  // 11 header lines and 20 rows make 31 line ends. The next comparison then shows that no line
  // feed stands without its carriage return.
  QCOMPARE(raw.count("\r\n"), kHeaderLines + 20);
  QCOMPARE(raw.count('\n'), raw.count("\r\n"));
  QVERIFY(raw.endsWith("\r\n"));
  const QStringList lines = logLines();
  QCOMPARE(lines.mid(0, kHeaderLines), kDefaultHeader);
  const QStringList rows = lines.mid(kHeaderLines);
  QCOMPARE(rowGenerations(rows), generations(0, 20));
  // Admits plain and exponent notation, such as 0.25 or 1e-05, and rejects an empty field as well
  // as "nan" and "inf", which a sum might not reveal clearly.
  const QRegularExpression share("^[0-9.e-]+$");
  for (const QString& row : rows) {
    const QStringList fields = row.split(',');
    QCOMPARE(fields.size(), 4);
    double sum = 0;
    for (const QString& field : fields.mid(1)) {
      QVERIFY2(share.match(field).hasMatch(), qPrintable(row));
      sum += field.toDouble();
    }
    // The three shares of a generation add up to 1. The tolerance leaves room for the digits lost
    // when they were written.
    QVERIFY2(qAbs(sum - 1.0) < 1e-4, qPrintable(row));
  }

  QCOMPARE(form().ProgressBar1->minimum(), 0);
  QCOMPARE(form().ProgressBar1->maximum(), 20);
  // The bar shows the index of the last generation, so after 20 rounds it stands at 19 and not at
  // its maximum.
  QCOMPARE(form().ProgressBar1->value(), 19);
  // A run that reaches its end leaves Run disabled. Tests that run twice must press Setup in
  // between; a run ended by Stop leaves it enabled.
  QVERIFY(!form().Button2->isEnabled());
  QVERIFY(program_->messages.isEmpty());
  // Form6 must be drawn although Setup leaves it hidden. Form3 is not checked here.
  for (const char* name : {"Form2", "Form4", "Form5", "Form6"}) {
    QVERIFY2(!whiteOnly(chart(name).image().image()), name);
  }
}

// Both commands end the run at the same point. Stop keeps the log open and the windows shown,
// ready for another run, while Close also closes the log, hides the windows and disables Run.
void MainWindowTest::commandDuringRunEndsIt_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<bool>("runEnabled");
  QTest::addColumn<bool>("logOpen");
  QTest::addColumn<bool>("windowsShown");

  QTest::newRow("Stop") << "Button4" << true << true << true;
  QTest::newRow("Close") << "Button3" << false << false << false;
}

void MainWindowTest::commandDuringRunEndsIt() {
  QFETCH(QString, command);
  QFETCH(bool, runEnabled);
  QFETCH(bool, logOpen);
  QFETCH(bool, windowsShown);
  // Far more rounds than the click needs, so the run is surely still going on when the bar reaches
  // 5.
  constexpr int kRounds = 10000;
  prepareRun(kRounds);
  auto* button = form().findChild<QPushButton*>(command);
  int lastShownBeforeClick = -1;
  qsizetype logSizeAtClick = -1;
  DuringRun during(form().ProgressBar1, 5, [&] {
    // Taken right before the click, as the state from which the run may advance the bar by one
    // step and the log not at all.
    lastShownBeforeClick = form().ProgressBar1->value();
    logSizeAtClick = logContent().size();
    click(button);
  });

  click(form().Button2);

  QVERIFY(during.done());
  QVERIFY(!form().driver().running());
  // The pass that delivered the click shows its generation and does not run it.
  const int stoppedAt = form().ProgressBar1->value();
  // If the click comes with the bar at 5, the bar ends at 6. Row 5 was already in the file at the
  // click, so the log holds the generations 0 to 5, which is generations(0, 6).
  QCOMPARE(stoppedAt, lastShownBeforeClick + 1);
  QVERIFY(stoppedAt < kRounds);
  QCOMPARE(logContent().size(), logSizeAtClick);
  const QStringList lines = logLines();
  QCOMPARE(lines.mid(0, kHeaderLines), kDefaultHeader);
  QCOMPARE(rowGenerations(lines.mid(kHeaderLines)), generations(0, stoppedAt));

  QCOMPARE(form().Button2->isEnabled(), runEnabled);
  QCOMPARE(program_->log.state() == RunLog::State::Open, logOpen);
  QCOMPARE(form().isVisible(), windowsShown);
  QCOMPARE(charts().Form2.isVisible(), windowsShown);
}

void MainWindowTest::noGenerationsLeaveAnEmptyBar_data() {
  QTest::addColumn<int>("rounds");
  QTest::newRow("0") << 0;
  QTest::newRow("-3") << -3;
}

// Qt's range of 0 to 0 is its endless "busy" bar; after a run of 2, the bar also must
// not keep a full bar from before.
void MainWindowTest::noGenerationsLeaveAnEmptyBar() {
  QFETCH(int, rounds);
  // This first run leaves the bar at 1 of 2, so the checks below cannot pass merely because the
  // bar was never used.
  prepareRun(2);
  click(form().Button2);
  QCOMPARE(form().ProgressBar1->value(), 1);

  type(form().txtRound, QString::number(rounds));
  click(form().Button1);
  click(form().Button2);

  const QProgressBar* bar = form().ProgressBar1;
  QCOMPARE(bar->minimum(), 0);
  QVERIFY(bar->maximum() > bar->minimum());
  // Accepts a bar at its minimum as well as one that was reset, for which Qt reports a value below
  // the minimum.
  QVERIFY(bar->value() <= bar->minimum());
  // Two headers of 11 lines and the 2 rows of the first run make 24: a run without generations
  // still writes its header.
  QCOMPARE(logLines().size(), 2 * kHeaderLines + 2);
  QVERIFY(program_->messages.isEmpty());
}

void MainWindowTest::slowerAndNormalSetTheFlagsTheNextRunClears() {
  prepareRun(3);
  click(form().Button5);
  QVERIFY(form().driver().slowMode());
  click(form().Button6);
  QVERIFY(!form().driver().slowMode());

  click(form().Button5);
  // Stop without a run only leaves a request behind; it changes neither the slow mode nor the Run
  // button.
  click(form().Button4);
  QVERIFY(form().driver().slowMode());
  QVERIFY(form().driver().stopRequested());
  QVERIFY(form().Button2->isEnabled());

  // The run must clear both flags when it starts. With the old stop request still set it would end
  // early, and the three rows expected below would be missing.
  click(form().Button2);
  QVERIFY(!form().driver().slowMode());
  QVERIFY(!form().driver().stopRequested());
  QCOMPARE(rowGenerations(logLines().mid(kHeaderLines)), generations(0, 3));
}

void MainWindowTest::gameModeButtons() {
  prepareRun(2);
  click(form().btnProperty);
  QVERIFY(form().btnProperty->isChecked());
  QVERIFY(!form().btnPunishment->isChecked());
  QVERIFY(form().txtAmbiguity->isEnabled());
  QCOMPARE(form().gameMode(), GameMode::Property);
  // Typed while the property game has the box enabled. The text stays in the box when the mode
  // changes back, and the second run's header must show it too.
  type(form().txtAmbiguity, "0.25");
  click(form().Button2);

  click(form().btnPunishment);
  QVERIFY(form().btnPunishment->isChecked());
  QVERIFY(!form().txtAmbiguity->isEnabled());
  QCOMPARE(form().gameMode(), GameMode::Punishment);
  // The finished first run has disabled Run, so Setup is needed before the second one.
  click(form().Button1);
  click(form().Button2);

  // The box is read in both modes, also while it is disabled.
  const QStringList lines = logLines();
  QCOMPARE(lines.size(), 2 * (kHeaderLines + 2));
  // Index 8 is the ambiguity line in the header. The second run's header begins after 11 + 2 = 13
  // lines, so its ambiguity line has index 21.
  QCOMPARE(lines[8], QString("Ambiguity: 0.25"));
  QCOMPARE(lines[kHeaderLines + 2 + 8], QString("Ambiguity: 0.25"));
}

void MainWindowTest::runDuringRunStartsNothing() {
  constexpr int kRounds = 30;
  prepareRun(kRounds);
  // Starts as true so that the check below fails if the action never ran.
  bool runEnabledInside = true;
  DuringRun during(form().ProgressBar1, 3, [&] {
    // Setup is pressed first because outside a run it is what enables Run; the click on Run then
    // tries to start a second run inside the first.
    click(form().Button1);
    runEnabledInside = form().Button2->isEnabled();
    click(form().Button2);
  });

  click(form().Button2);

  QVERIFY(during.done());
  // Setup during the run leaves Run disabled: a Run then would start nothing.
  QVERIFY(!runEnabledInside);
  QVERIFY(!form().Button2->isEnabled());
  QVERIFY(program_->messages.isEmpty());
  const QStringList lines = logLines();
  QCOMPARE(lines.mid(0, kHeaderLines), kDefaultHeader);
  // Compares everything after the first header, so a second header or a repeated generation would
  // show up as extra entries.
  QCOMPARE(rowGenerations(lines.mid(kHeaderLines)), generations(0, kRounds));
  QCOMPARE(form().ProgressBar1->value(), kRounds - 1);
}

void MainWindowTest::secondRunAppendsItsOwnRows() {
  constexpr int kRounds = 5;
  prepareRun(kRounds);
  click(form().Button2);
  // Enables Run again after the finished run; the random source is not reset by it.
  click(form().Button1);
  click(form().Button2);

  const QStringList lines = logLines();
  QCOMPARE(lines.size(), 2 * (kHeaderLines + kRounds));
  const QStringList first = lines.mid(0, kHeaderLines + kRounds);
  const QStringList second = lines.mid(kHeaderLines + kRounds);
  QCOMPARE(first.mid(0, kHeaderLines), kDefaultHeader);
  QCOMPARE(second.mid(0, kHeaderLines), kDefaultHeader);
  QCOMPARE(rowGenerations(second.mid(kHeaderLines)), generations(0, kRounds));
  // The random source goes on from where the first run left it.
  QVERIFY(first.mid(kHeaderLines) != second.mid(kHeaderLines));
}

void MainWindowTest::logThatCannotBeOpenedIsReportedAtStartAndAtTheFirstRun_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<bool>("heldByAnotherRun");
  QTest::addColumn<QString>("problem");

  // Two ways to fail: in the first the log's folder does not exist, in the second the file exists
  // but is locked. Only the reason in the message differs.
  QTest::newRow("missing folder") << "missing/log_property.txt" << false << "could not be created";
  QTest::newRow("in use") << "held/log.txt" << true << "is in use by another run";
}

void MainWindowTest::logThatCannotBeOpenedIsReportedAtStartAndAtTheFirstRun() {
  QFETCH(QString, file);
  QFETCH(bool, heldByAnotherRun);
  QFETCH(QString, problem);
  const QString path = pathOf(file);
  const QByteArray earlier = "an earlier run's log\r\n";
  // Declared at function level because the lock lasts only while this handle is open; it has to be
  // held through both runs.
  QFile other(path);
  if (heldByAnotherRun) {
    QVERIFY(std::filesystem::create_directory(dir_->path() / "held"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write(earlier);
    other.flush();
    // The lock belongs to this opening of the file, so it also shuts out another opening in the
    // same process. LOCK_NB makes a failure show at once instead of waiting.
    QCOMPARE(flock(other.handle(), LOCK_EX | LOCK_NB), 0);
  }
  // Replaces the Program that init() started with a usable log.
  start(path);
  // The report at the start arrives through event processing after the window is shown, so the
  // test waits for it.
  QTRY_COMPARE(program_->messages.size(), 1);
  QCOMPARE(program_->log.state(), RunLog::State::Failed);
  prepareRun(2);
  click(form().Button2);
  click(form().Button1);
  click(form().Button2);

  const QString message = "The run log \"" + path + "\" " + problem + "; runs go on without it.";
  // Three occasions but two messages: one at the start, one at the first run, and none at the
  // second.
  QCOMPARE(program_->messages, QStringList({message, message}));
  QCOMPARE(form().ProgressBar1->maximum(), 2);
  QCOMPARE(form().ProgressBar1->value(), 1);
  if (heldByAnotherRun) {
    QFile held(path);
    QVERIFY(held.open(QIODevice::ReadOnly));
    // The other run's content must be untouched, which shows that the lock is respected before
    // anything in the file is cut or overwritten.
    QCOMPARE(held.readAll(), earlier);
  } else {
    QVERIFY(!QFile::exists(path));
  }
}

// A full device: every write fails; said once, and runs go on to their end.
void MainWindowTest::failedLogWriteIsReportedOnceAndRunsGoOn() {
  // This Linux device can be opened, but writing to it fails with "No space left on device". The
  // log is therefore Open at first and changes to WriteFailed only when a run writes.
  start("/dev/full");
  QCOMPARE(program_->log.state(), RunLog::State::Open);
  prepareRun(3);
  click(form().Button2);
  click(form().Button1);
  click(form().Button2);

  QCOMPARE(program_->log.state(), RunLog::State::WriteFailed);
  // Exactly one message for two runs: the second run finds the log already failed and says
  // nothing.
  QCOMPARE(program_->messages,
           QStringList{"The run log could not be written (cannot write '/dev/full': No space left "
                       "on device); runs go on without it."});
  QCOMPARE(form().ProgressBar1->value(), 2);
}

}  // namespace quillmere

QTEST_MAIN(quillmere::MainWindowTest)
#include "MainWindowTest.moc"
