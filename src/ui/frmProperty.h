// Form1, the main window: the parameter boxes, the commands and the progress bar. It is the
// run driver's front end and arranges the chart windows.
#pragma once

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <functional>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "charts/live/AveragePayoffChart.h"
#include "charts/live/StrategyTimeSeries.h"
#include "driver/RunDriver.h"
#include "driver/RunHost.h"
#include "run/ParameterTable.h"
#include "run/RunLog.h"
#include "run/TextConversion.h"
#include "ui/ChartWindows.h"

namespace quillmere {

class TForm1 : public QWidget, public RunHost {
 public:
  TForm1(RunLog& log, Random& rng, ChartWindows& charts);

  // Tests route message boxes here instead of showing them modally.
  std::function<void(const QString&)> messageSink;

  void FormCreate();
  void Button1Click();  // Setup
  void Button2Click();  // Run
  void Button3Click();  // Close
  void Button4Click();  // Stop
  void Button5Click();  // Slower
  void Button6Click();  // Normal
  void btnPunishmentClick();
  void btnPropertyClick();
  void arrangeChartWindows();
  // Every box, the "Group War" item and the game as given; the seed in its box.
  void showParameters(const ParameterTexts& texts, std::int32_t seed);

  const RunDriver& driver() const { return driver_; }

  // RunHost
  ParameterTexts parameterTexts() const override;
  void refuse(const ParameterRefusal& refusal) override;
  void setProgressRange(std::int32_t minimum, std::int32_t maximum) override;
  void setProgressPosition(std::int32_t position) override;
  void setRunEnabled(bool enabled) override;
  void processEvents() override;
  GameMode gameMode() const override;
  void clearGroupDynamics() override;
  void drawGeneration(const GroupArray& groups, std::int32_t nGroups, std::int32_t generation,
                      std::int32_t gamesPerGeneration, const StrategySums& sums) override;

  QLineEdit *txtNumOfGroup, *txtGroupSize, *txtMigration, *txtMU, *txtValue, *txtCost, *txtBase,
      *txtCow, *txtLoss, *txtAmbiguity, *txtAdv, *txtNumOfGames, *txtCost2, *txtConform, *txtRound,
      *txtRandomSeed;
  QComboBox* cmbFreqOfGroup;
  QRadioButton *btnPunishment, *btnProperty;
  QPushButton *Button1, *Button2, *Button3, *Button4, *Button5, *Button6;
  QProgressBar* ProgressBar1;
  QLabel *lblMax0, *lblMaxQ1, *lblMaxQ2, *lblMaxQ3, *lblMax;

 protected:
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void createControls();
  // A box for a row of the parameter table, showing the row's default text.
  QLineEdit* parameterBox(std::string_view row, const char* name, int left, int top, int width,
                          bool enabled = true);
  // The box that shows the row, or nullptr for a row the window shows no box for.
  QWidget* boxOf(const Parameter& row) const;
  void showMessage(const QString& message);
  void showConversionError(const ConversionError& error, QWidget* box);
  void showBox(QMessageBox::Icon icon, const QString& message);
  void repaintChartsNow();
  void reportLogOpenFailure();
  void reportLogWriteFailure();

  // The boxes of the parameter table's rows; a row not here keeps its default text.
  std::vector<std::pair<const Parameter*, QLineEdit*>> boxes_;
  RunLog& log_;
  ChartWindows& charts_;
  RunDriver driver_;
  StrategyTimeSeries strategyTimeSeries_;
  AveragePayoffChart averagePayoffChart_;
  bool logFailureShown_ = false;
  bool outerSizeSet_ = false;
  bool logWriteFailureShown_ = false;
  QElapsedTimer sinceRepaint_;
};

}  // namespace quillmere
