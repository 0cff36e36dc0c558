// The swimming pool: the princess on her chair and in the water, wishing for a drink, a ball or a tube.
// For now the frame, its particle layer and settings panel; the play comes later.
// Game thread only.
#pragma once
#include "shell/SceneFrame.h"

class Pool_View : public SceneFrame {
 public:
  static engine::Scene* scene();
  static Pool_View* create();
  bool init() override;
  const char* kindName() const override { return "Pool_View"; }
  /// Back to the map (the timers run on until the fade has removed the scene).
  void keyBackClicked() override;
  /// Switches touch handling on (5.0 s in).
  void TouchEnable(float dt = 0);

 protected:
  void addPlayLayers() override;
};
