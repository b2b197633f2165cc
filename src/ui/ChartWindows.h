// The five chart windows, created hidden at program start after the main window.
#pragma once

#include "ui/frmGraph.h"
#include "ui/frmGraph1.h"
#include "ui/frmGraph2.h"
#include "ui/frmGraph3.h"
#include "ui/frmSimplex.h"

namespace quillmere {

struct ChartWindows {
  TForm2 Form2;
  TForm3 Form3;
  TForm4 Form4;
  TForm5 Form5;
  TForm6 Form6;
};

}  // namespace quillmere
