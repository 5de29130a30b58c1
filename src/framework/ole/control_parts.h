// The parts of an OleControl, one for each family of interfaces. They reach each other through it.
#pragma once

#include "framework/ole/control_embedding.h"
#include "framework/ole/control_persistence.h"
#include "framework/ole/control_view.h"
#include "framework/ole/in_place_activation.h"
#include "framework/ole/ole_control.h"
#include "framework/ole/property_browsing.h"

namespace qv {

struct OleControl::Parts {
  explicit Parts(OleControl& control)
      : embedding(control),
        activation(control),
        view(control),
        persistence(control),
        browsing(control) {}

  ControlEmbedding embedding;
  InPlaceActivation activation;
  ControlView view;
  ControlPersistence persistence;
  PropertyBrowsing browsing;
};

}  // namespace qv
