// Drives the object model from VBScript, on a sheet of 6 rows and 4 columns with one header line of
// each. Its data cells read "a1" to "c5", and a second sheet of the same size is blank.
#pragma once

#include <initializer_list>
#include <string>

#include "support/container.h"

namespace qv {

class SheetScriptTest : public ControlTest {
 protected:
  // `statements` run first; `expression` then has to give `expected`.
  struct Case {
    std::string statements;
    std::string expression;
    std::string expected;
  };

  void SetUp() override;
  void OpenSheets(Build build);

  // Scripts know the sheets as S and Other. L(...) joins an array's items with blanks, and Block
  // writes a text block with "," and "/" for its delimiters.
  std::string Evaluate(const std::string& statements, const std::string& expression = "0");
  // Each case gets new sheets, in each of the builds.
  void Expect(std::initializer_list<Case> cases);
};

}  // namespace qv
