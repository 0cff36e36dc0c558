// The beach spa: the princess's tub by the sea, her hair pack, face mask, decorations and snack.
// For now the frame, its particle layer, settings panel and round hint; the play comes later.
// Game thread only.
#pragma once
#include "shell/SceneFrame.h"

class Princess_Phase3 : public SceneFrame {
 public:
  static engine::Scene* scene();
  static Princess_Phase3* create();
  bool init() override;
  const char* kindName() const override { return "Princess_Phase3"; }
  /// Back to the map.
  void keyBackClicked() override;
  /// Switches touch handling on (5.5 s in).
  void TouchEnable(float dt = 0);

 protected:
  void addPlayLayers() override;
};
