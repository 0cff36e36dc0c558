// The beach dance party after the spa: the princess, her friend and the four requested shows.
// For now the frame, its particle layer and settings panel; the play comes later.
// Game thread only.
#pragma once
#include "shell/SceneFrame.h"

class DancePartyView : public SceneFrame {
 public:
  static engine::Scene* scene();
  static DancePartyView* create();
  bool init() override;
  const char* kindName() const override { return "DancePartyView"; }
  /// Back to the map.
  void keyBackClicked() override;
  /// Switches touch handling on.
  void TouchEnable(float dt = 0);

 protected:
  void addPlayLayers() override;
};
