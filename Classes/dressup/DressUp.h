// The dress-up: dresses, hair, earrings, necklaces and shoes, worn with the makeover's choices.
// For now the frame, its particle layer and settings panel; the play comes later.
// Game thread only.
#pragma once
#include "shell/SceneFrame.h"

class DressUp : public SceneFrame {
 public:
  static engine::Scene* scene();
  static DressUp* create();
  bool init() override;
  const char* kindName() const override { return "DressUp"; }
  /// Back to the map.
  void keyBackClicked() override;
  /// Switches touch handling on (1.5 s in).
  void touchEnable(float dt = 0);

 protected:
  void addPlayLayers() override;
};
