// The bath: the princess in her tub and the ring of tools a child uses one after another, from the
// flower tray to the drain. Game thread only.
#pragma once
#include <vector>

#include "SceneFrame.h"

class BathView : public SceneFrame {
 public:
  static engine::Scene* scene();
  static BathView* create();
  bool init() override;
  const char* kindName() const override { return "BathView"; }
  void keyBackClicked() override { activityBackKey(); }
};
