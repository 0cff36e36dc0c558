// The makeover: a rose-petal wipe, then blush, eye shadow, eyelashes, eyebrows and lipstick.
// For now the frame, its particle layer and settings panel; the play comes later.
// Game thread only.
#pragma once
#include "shell/SceneFrame.h"

class MakeOverView : public SceneFrame {
 public:
  static engine::Scene* scene();
  static MakeOverView* create();
  bool init() override;
  const char* kindName() const override { return "MakeOverView"; }
  /// Back to the map.
  void keyBackClicked() override;
  /// Switches touch handling on (1.5 s in).
  void TouchEnable(float dt = 0);

 protected:
  void addPlayLayers() override;
};
