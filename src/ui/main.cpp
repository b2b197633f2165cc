// quillmere: the desktop program.
#include <QApplication>
#include <memory>

#include "model/Random.h"
#include "run/RunLog.h"
#include "ui/ChartWindows.h"
#include "ui/FirstExposure.h"
#include "ui/WindowOptions.h"
#include "ui/frmProperty.h"

int main(int argc, char** argv) {
  using namespace quillmere;
  // Read and checked before anything is written or shown.
  const ParsedWindowCommandLine parsed = parseWindowCommandLine(argc, argv);
  if (!parsed.options) return parsed.exitStatus;
  const WindowOptions& options = *parsed.options;
  // Created or emptied at start, before any window exists.
  RunLog runLog;
  // The command line is the program's own, read above.
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  Random rng(options.seed);  // one generator for the whole program start
  ChartWindows charts;       // hidden until Setup
  TForm1 Form1(runLog, rng, charts);
  if (options.texts) Form1.showParameters(*options.texts, options.seed);
  Form1.setWindowTitle(QString::fromStdString(options.title));
  Form1.show();
  std::unique_ptr<FirstExposure> start;
  if (options.run) {
    start = std::make_unique<FirstExposure>(*Form1.windowHandle(), [&Form1] {
      Form1.Button1->click();
      Form1.Button2->click();
    });
  }
  return application.exec();
}
