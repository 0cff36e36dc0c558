// The built-in demo application, linked only while the game is not: two small scenes drawn from
// pictures made in code (so it needs no assets), to show that the window, touch, the back key,
// text, transitions and render-to-texture work. Its scenes are "DemoTitle" and "DemoPlay".
#include <cmath>
#include <vector>

#include "engine/core/Actions.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scene.h"
#include "engine/render/Gles2Renderer.h"
#include "engine/render/Label.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Layer.h"
#include "hosts/desktop/GameEntry.h"

using namespace engine;

namespace desktop {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// --- pictures made in code --------------------------------------------------------------------

Texture* gradient(Color4B top, Color4B bottom, const char* name) {
  // Four columns by 256 rows at four bytes a pixel, 4096 bytes in all. The rows hold all the
  // detail, and background() stretches the narrow strip to the full width.
  std::vector<uint8_t> px(4 * 256 * 4);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 4; ++x) {
      uint8_t* p = &px[(y * 4 + x) * 4];
      // The difference is taken in int, so a channel may fall as well as rise, and the
      // multiplication comes before the division to keep the fraction. With top.g 170 and bottom.g
      // 190, row 128 gives 170 + 20 * 128 / 255 = 180, and row 255 lands exactly on 190.
      p[0] = static_cast<uint8_t>(top.r + (bottom.r - top.r) * y / 255);
      p[1] = static_cast<uint8_t>(top.g + (bottom.g - top.g) * y / 255);
      p[2] = static_cast<uint8_t>(top.b + (bottom.b - top.b) * y / 255);
      p[3] = 255;
    }
  }
  return Texture::createFromPixels(4, 256, std::move(px), name);
}

// A disc with a soft edge; `points` > 0 makes a flower with that many petals instead.
Texture* disc(int size, Color4B c, int points, const char* name) {
  // The cast comes first so that the whole product is worked out in size_t rather than int.
  std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // The half pixel measures from pixel centres, which keeps the shape symmetric for an even
      // size. r is then 0 in the middle and 1 where the circle touches the side of the picture.
      float dx = x + 0.5f - size / 2.0f, dy = y + 0.5f - size / 2.0f;
      float r = std::sqrt(dx * dx + dy * dy) / (size / 2.0f);
      float edge = 1.0f;
      if (points > 0) {
        float a = std::atan2(dy, dx);
        // The outline swings between 0.10 and 1.00 of the radius, once for each petal: with 5
        // points, cos(5a) peaks five times around the circle.
        edge = 0.55f + 0.45f * std::cos(points * a);
      }
      // For a plain disc the fade is two pixels wide at any size. With size 64 the alpha is (1 -
      // r) * 16, so it is full up to r = 0.9375, which is 30 of the 32 pixels of the radius, and
      // zero at r = 1.
      float alpha = std::fmin(1.0f, std::fmax(0.0f, (edge - r) * size / 4));
      uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = static_cast<uint8_t>(alpha * c.a);
    }
  }
  return Texture::createFromPixels(size, size, std::move(px), name);
}

Sprite* background(Color4B top, Color4B bottom, const char* name) {
  Sprite* bg = Sprite::createWithTexture(gradient(top, bottom, name));
  bg->setPosition(512, 384);
  // The 4 by 256 picture is scaled by 256 and 3 to fill the 1024 by 768 design area.
  bg->setScale(1024 / 4.0f, 768 / 256.0f);
  return bg;
}

// The layer must be a child of the scene: sceneNameOf() in the host looks for the first Layer
// among the children and reports its class name, so these scenes show up as DemoTitle and
// DemoPlay.
Scene* sceneWith(Layer* layer) {
  Scene* s = Scene::create();
  s->addChild(layer);
  return s;
}

// --- the title --------------------------------------------------------------------------------

class DemoTitle : public Layer {
 public:
  static Scene* scene() { return sceneWith(make<DemoTitle>()); }
  bool init() override {
    if (!Layer::init()) return false;
    addChild(background({255, 170, 200, 255}, {120, 190, 255, 255}, "demo-sky"));
    Sprite* glow = Sprite::createWithTexture(disc(256, {255, 230, 150, 110}, 0, "demo-glow"));
    glow->setPosition(512, 540);
    glow->setScale(2.4f, 1.2f);
    glow->setBlendMode(BlendMode::Additive);
    // Both fades name absolute opacities, so after the first pass the loop swings between 70 and
    // 160 whatever opacity the sprite began with.
    glow->runAction(RepeatForever::create(
        Sequence::create({FadeTo::create(1.5f, 70), FadeTo::create(1.5f, 160)})));
    addChild(glow, 1);
    Label* title = Label::create("Sorvella", kFont, 120);
    title->setPosition(512, 540);
    title->setColor({150, 50, 140});
    title->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(1.2f, 1.05f), ScaleTo::create(1.2f, 1.0f)})));
    addChild(title, 2);
    // The remainders vary start height, size and speed without random numbers, so each run looks
    // the same. Bubble 4 starts at x 650, y -100, with scale 0.6, and takes 6 seconds to rise.
    for (int i = 0; i < 7; ++i) {
      Sprite* bubble = Sprite::createWithTexture(disc(64, {255, 255, 255, 150}, 0, "demo-bubble"));
      const float x = 90.0f + 140.0f * i;
      bubble->setPosition(x, -40.0f - 60.0f * (i % 3));
      bubble->setScale(0.6f + 0.15f * (i % 4));
      // The zero-second move takes back the 900 units of the rise, so each round starts from the
      // same point instead of climbing further.
      bubble->runAction(RepeatForever::create(Sequence::create(
          {MoveBy::create(5.0f + i % 3, {0, 900}), MoveBy::create(0, {0, -900})})));
      addChild(bubble, 1);
    }
    Label* hint = Label::create("tap to play", kFont, 40);
    hint->setPosition(512, 200);
    hint->setColor({120, 40, 110});
    hint->runAction(RepeatForever::create(
        Sequence::create({FadeTo::create(0.8f, 80), FadeTo::create(0.8f, 255)})));
    addChild(hint, 2);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
  }
  // Touches can still arrive while the 1.5 second transition runs, and leaving_ keeps a second tap
  // from starting another one. It is not reset, because coming back builds a new DemoTitle.
  void ccTouchesBegan(const std::vector<Touch*>&, Event*) override {
    if (leaving_) return;
    leaving_ = true;
    Director::shared().replaceScene(TransitionRoundFade::create(1.5f, playScene()));
  }
  void keyBackClicked() override { log("demo: back on the title keeps the title"); }

 private:
  // Only declared here, since DemoPlay is not yet defined at this point; the body follows that
  // class.
  static Scene* playScene();
  bool leaving_ = false;
};

// --- the play scene ---------------------------------------------------------------------------

class DemoPlay : public Layer {
 public:
  static Scene* scene() { return sceneWith(make<DemoPlay>()); }
  bool init() override {
    if (!Layer::init()) return false;
    addChild(background({90, 200, 230, 255}, {60, 170, 110, 255}, "demo-sea"));
    flower_ = Sprite::createWithTexture(disc(160, {255, 215, 60, 255}, 5, "demo-flower"));
    flower_->setPosition(512, 384);
    flower_->runAction(RepeatForever::create(RotateBy::create(4.0f, 360)));
    addChild(flower_, 2);
    camera_ = Sprite::createWithTexture(disc(96, {250, 250, 250, 230}, 0, "demo-camera"));
    camera_->setPosition(944, 688);
    addChild(camera_, 3);
    Label* cam = Label::create("save", kFont, 24);
    cam->setPosition(944, 688);
    cam->setColor({40, 80, 120});
    addChild(cam, 4);
    Label* hint = Label::create("drag the flower \xC2\xB7 back returns", kFont, 34);
    hint->setPosition(512, 60);
    addChild(hint, 3);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
  }
  // The camera is tested first, so it wins when the flower has been dragged over it. The flower
  // test uses its bounding box, so a touch in a gap between two petals takes hold too.
  void ccTouchesBegan(const std::vector<Touch*>& t, Event*) override {
    Vec2 p = convertToNodeSpace(t[0]->getLocation());
    if (camera_->boundingBox().containsPoint(p)) {
      savePicture();
      return;
    }
    holding_ = flower_->boundingBox().containsPoint(p);
  }
  void ccTouchesMoved(const std::vector<Touch*>& t, Event*) override {
    // The touch is converted to the layer's own space, the one its children are placed in. The
    // flower's position becomes the touch point itself, with no offset kept from where it was
    // first taken.
    if (holding_) flower_->setPosition(convertToNodeSpace(t[0]->getLocation()));
  }
  void ccTouchesEnded(const std::vector<Touch*>& t, Event*) override {
    holding_ = false;
    Vec2 p = convertToNodeSpace(t[0]->getLocation());
    log("demo: touch ended at (%.0f, %.0f)", p.x, p.y);
  }
  void keyBackClicked() override {
    // Turning the keys off first keeps a second back press during the transition from replacing
    // the scene again.
    setKeypadEnabled(false);
    Director::shared().replaceScene(TransitionRoundFade::create(1.5f, DemoTitle::scene()));
  }

 private:
  // The scene as a picture, without the save button, the way the game saves its picture.
  void savePicture() {
    RenderTexture* rt = RenderTexture::create(1024, 768);
    // The sprite is hidden only while the tree is visited into the texture, and shown again before
    // the file is written, so a failed save cannot leave it invisible.
    camera_->setVisible(false);
    rt->begin();
    rt->visitNode(this);
    rt->end();
    camera_->setVisible(true);
    if (rt->saveToFile("Image_Save.png")) log("demo: picture saved");
  }
  Sprite* flower_ = nullptr;
  Sprite* camera_ = nullptr;
  bool holding_ = false;
};

// Defined after DemoPlay because it needs the complete class. The two scenes refer to each other,
// and this breaks the circle.
Scene* DemoTitle::playScene() { return DemoPlay::scene(); }

// --- the application --------------------------------------------------------------------------

class DemoApp : public Application {
 public:
  // The design size is set before the first scene is built and run, as the scenes place everything
  // in 1024 by 768 units.
  bool applicationDidFinishLaunching() override {
    Director& d = Director::shared();
    d.setDesignResolution({1024, 768});
    d.setDisplayStats(false);
    d.setFrameInterval(1.0 / 60);
    d.runWithScene(DemoTitle::scene());
    return true;
  }
  void applicationDidEnterBackground() override {
    log("demo: background");
    Director::shared().stopAnimation();
  }
  void applicationWillEnterForeground() override {
    log("demo: foreground");
    Director::shared().startAnimation();
  }
};

// The frame size is set on both paths, before the application builds its first scene and again on
// a later start, when the drawable may have another size. The static pointer tells the two apart,
// so the application is created and run once.
void demoRendererStart(int width, int height) {
  static DemoApp* app = nullptr;
  Director& d = Director::shared();
  d.setFrameSize({static_cast<float>(width), static_cast<float>(height)});
  if (!app) {
    app = new DemoApp();
    app->run();
    return;
  }
  // A later start (a lost context): the graphics state is rebuilt here, as the game's entry does.
  if (auto* gles = dynamic_cast<Gles2Renderer*>(d.renderer())) gles->recreate();
  NotificationCenter::shared().postNotification("event_come_to_foreground");
}

void demoScaleMyView(const std::string& arg) { log("demo: ScaleMyView %s", arg.c_str()); }

// The function pointer must match HostCallback::deliver, and the name is what
// DesktopHost::hostCallback() compares exactly.
constexpr HostCallback kCallbacks[] = {{"ScaleMyView", &demoScaleMyView}};

// The points follow the scenes above: 512 384 is the middle of the flower, so the drag takes hold
// of it, and 944 688 is the camera. Each wait of 2 after a scene change outlasts the 1.5 second
// transition.
constexpr const char* kTour = R"(
wait 1
screenshot 01-demo-title.png
tap 512 384
wait 2
screenshot 02-demo-play.png
drag 512 384 300 300 20
tap 944 688          # save the picture
wait 0.5
screenshot 03-demo-flower-moved.png
back
wait 2
screenshot 04-demo-title-again.png
)";

}  // namespace

const GameEntry& gameEntry() {
  // The 1 is the length of kCallbacks and must grow with it. startAt is left at its null default,
  // so DesktopHost::start() refuses a --start place here.
  static const GameEntry entry{"demo", &demoRendererStart, kCallbacks, 1, kTour};
  return entry;
}

}  // namespace desktop
