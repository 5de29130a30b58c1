// The identity of the controls that tests create inside this program, instead of from a library.
#include "control/module.h"

namespace qv {

const BuildIdentity& ThisBuild() {
  static constexpr BuildIdentity kIdentity{};
  return kIdentity;
}

}  // namespace qv
