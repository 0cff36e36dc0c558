// The dance party played through the headless driver: the beach with the spa's choice, the four
// shows with their noises and touch pauses, the requests one at a time and their retries, the
// completion exactly once, moods that go on after it, and a party that leaves no sound behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <utility>
#include <vector>

#include "PartyHarness.h"
#include "components/FollowingPupils.h"
#include "components/SceneTimer.h"
#include "engine/core/Director.h"
#include "engine/ui/MenuItem.h"
#include "menus/LevelScreen.h"
#include "shell/HostEntry.h"
#include "shell/SceneRoutes.h"

using engine::Vec2;
using party::Show;
using party_test::Party;

namespace {

// Matches by substring, so any animation with "Sad" in its name counts, whatever stands around it;
// the match is case-sensitive.
bool isSad(const std::string& animation) { return animation.find("Sad") != std::string::npos; }

}  // namespace

// --- the scene as built ----------------------------------------------------------------------------

TEST(PartyScene, ShowsTheSpasChoiceOfLightsAndTubDesignAndNothingWithoutOne) {
  for (int choice = 0; choice <= 3; ++choice) {
    Party p(choice);
    p.driver().step();
    for (int n = 1; n <= 3; ++n) {
      // The inner loop starts at 1, so choice 0 wants nothing at all, while choice 2 wants picture
      // 2 of both kinds and neither 1 nor 3. Checking the unwanted numbers too catches a scene
      // that shows more than one design.
      const bool want = n == choice;
      EXPECT_EQ(p.driver().spriteShowing("usedTopDecoLight" + std::to_string(n) + ".png") != nullptr, want)
          << "choice " << choice << ", lights " << n;
      EXPECT_EQ(p.driver().spriteShowing("usedBottomDeco" + std::to_string(n) + ".png") != nullptr, want)
          << "choice " << choice << ", design " << n;
    }
    EXPECT_EQ(p.view()->danglingLights() == nullptr, choice == 0);
    EXPECT_EQ(p.view()->tubDesign() == nullptr, choice == 0);
    // With choice 0 both pointers are expected to be null, so placement may only be checked inside
    // this guard.
    if (choice != 0) {
      EXPECT_EQ(p.view()->tubDesign()->getZOrder(), 1);
      EXPECT_FLOAT_EQ(p.view()->danglingLights()->getPositionX(), 508);
      EXPECT_FLOAT_EQ(p.view()->danglingLights()->getPositionY(), 705);
    }
  }
}

TEST(PartyScene, OpensWithTheFrameBothCharactersTheSunAndItsLine) {
  Party p(2);
  DancePartyView* v = p.view();
  EXPECT_EQ(p.princessAnimation(), "Idle");
  EXPECT_EQ(p.boyAnimation(), "Idle_Eb");
  EXPECT_EQ(v->sun()->currentAnimation(), "Ideal");
  EXPECT_EQ(v->princess()->getZOrder(), 20);
  EXPECT_EQ(v->boy()->getZOrder(), 6);
  EXPECT_TRUE(v->touchAllowed());
  EXPECT_FALSE(v->musicWaves()->isVisible());
  EXPECT_EQ(v->dancingLights()->getOpacity(), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(v->balloon(i)->getOpacity(), 0) << i;
  for (Show s : Party::kShows) EXPECT_EQ(v->popupState(s), party::kNeverShown) << s;
  // The frame: the analytics hit under the beach's name, the host told, the panel with both ways.
  EXPECT_TRUE(p.driver().hasEvent("analytics", "cd=SRVL_BeachView"));
  EXPECT_TRUE(p.driver().hasEvent("host", "hideMore"));
  EXPECT_EQ(DanceSetting->getParent(), static_cast<engine::Node*>(v));
  EXPECT_NE(DanceSetting->item(SettingPanel::kPrevious), nullptr);
  EXPECT_NE(DanceSetting->item(SettingPanel::kNext), nullptr);
  EXPECT_EQ(::Particle->getParent(), static_cast<engine::Node*>(v));
  p.advance(0.1);
  EXPECT_EQ(p.played("IT'S GREAT TO HAVE YOU HERE .mp3"), 0);
  // Together with the 0.1 s above this reaches 0.25 s, so the two checks pin the start of the
  // welcome line between those moments.
  p.advance(0.15);
  EXPECT_EQ(p.played("IT'S GREAT TO HAVE YOU HERE .mp3"), 1);
  // The sun looks around every 3 s; the background runs its frames from 0.1 s on.
  p.advance(3);
  // The scene has now run about 3.25 s after the harness was built: past the first 3-s mark and
  // not far enough for the sun to have gone back to its usual animation.
  EXPECT_EQ(v->sun()->currentAnimation(), "Lookaround");
  EXPECT_GT(v->background()->numberOfRunningActions(), 0);
}

TEST(PartyScene, TheBackKeyAnswersAfterTwoSecondsAndLeadsToTheMap) {
  Party p;
  p.advance(1.5);
  p.driver().pressBack();
  p.advance(0.1);
  // The harness keeps the view it got at the start, so finding the same pointer again shows that
  // the first key press did not replace the scene.
  EXPECT_EQ(p.scene<DancePartyView>(), p.view()) << "too early";
  // 1.5 + 0.1 + 0.6 = 2.2 s, so the second press falls just after the key starts to answer.
  p.advance(0.6);
  p.driver().pressBack();
  p.advance(2);
  EXPECT_NE(p.driver().runningLayer<LevelScreen>(), nullptr);
}

// --- the four shows --------------------------------------------------------------------------------

namespace {

// One row of expectations for the parameterised test below. All times count from the tap, and a
// null `noise` switches off the noise checks, so `noises` and `firstNoiseAt` then mean nothing.
struct ShowCase {
  Show show;
  const char* noise;
  int noises;            // how often the noise comes in all
  double firstNoiseAt;   // seconds after the tap
  double touchBackAt;    // touch is allowed again
  const char* boyFrame;  // the boy's hand shows this a moment into the show
};
// Lets the test framework name the failing case in its messages; without it the row would be
// printed as raw bytes.
std::ostream& operator<<(std::ostream& o, const ShowCase& c) { return o << "show " << c.show; }

// The dance has no noise here because its music stops by sound id rather than sounding a fixed
// number of times; a test of its own below follows that id.
const ShowCase kShowCases[] = {
    {party::Drinks, "Cheers Glass.mp3", 4, 1, 5, "P4B_R-hand02-01.png"},
    {party::Pow, "bugle.mp3", 4, 1, 5, "P4B_R-hand03.png"},
    {party::Balloons, "Balloon pop.mp3", 2, 2, 4.1, "P4B_R-hand05-01.png"},
    {party::DancingLights, nullptr, 0, 0, 6, "P4B_R-hand06-01.png"},
};

class Shows : public testing::TestWithParam<ShowCase> {};

}  // namespace

TEST_P(Shows, PlayTheirNoisesOnTimeAndIgnoreTouchesUntilTheyEnd) {
  const ShowCase c = GetParam();
  Party p;
  p.advance(0.5);
  // Sounds are compared with a count taken beforehand, so the check depends only on what this tap
  // adds.
  const int taps = p.played("tap button.mp3");
  p.tap(c.show);
  EXPECT_EQ(p.played("tap button.mp3"), taps + 1);
  EXPECT_FALSE(p.view()->touchAllowed());
  // Both characters react.
  EXPECT_EQ(p.boyAnimation(), party::kReactions[c.show - 1]);
  // Shows are numbered from 1 and the reaction table from 0, hence the minus one: the first show
  // reads entry 0, the fourth entry 3.
  EXPECT_EQ(p.princessAnimation(), party::kReactions[c.show - 1]);
  EXPECT_TRUE(p.view()->mood().busy());

  // Taken after the tap, which itself takes two driver steps, so times measured from here run
  // slightly short. The tolerances below have room for that.
  const double t0 = p.driver().time();
  if (c.noise) {
    // Brackets the first noise within 0.2 s: for a noise due at 1 s, silence at 0.9 s and exactly
    // one at 1.1 s.
    p.advance(c.firstNoiseAt - 0.1);
    EXPECT_EQ(p.played(c.noise), 0);
    p.advance(0.2);
    EXPECT_EQ(p.played(c.noise), 1);
  }
  // Brings every case to at least 1.2 s. The drinks case stands at 1.1 s and waits 0.1 s more, the
  // dance waits the whole time, and the balloons are already at 2.1 s, where the difference is
  // negative and is clamped to zero.
  p.advance(std::max(0.0, 1.2 - (p.driver().time() - t0)));
  // A moment in, the boy's hand is in the show's frames.
  EXPECT_NE(p.view()->boyRightHand()->textureName(), party::kBoyHandRest);
  // Every button is dead while the show runs.
  const int tapsDuring = p.played("tap button.mp3");
  // Four taps of two steps each are over in a fraction of a second, well inside even the shortest
  // show, so every one of them falls while touch is off.
  for (Show s : Party::kShows) p.tap(s);
  EXPECT_EQ(p.played("tap button.mp3"), tapsDuring);

  // The limit counts steps, 60 to a second, so this gives up after 10 s. If touch never came back,
  // the time check that follows would fail instead of the test hanging.
  p.driver().stepUntil([&] { return p.view()->touchAllowed(); }, 600);
  const double back = p.driver().time();
  EXPECT_NEAR(back - t0, c.touchBackAt, 0.05);
  if (c.noise) {
    EXPECT_EQ(p.played(c.noise), c.noises);
  }
  // Long enough for a stray late noise to show itself and for both hands to return to their
  // resting pictures.
  p.advance(3);
  if (c.noise) {
    EXPECT_EQ(p.played(c.noise), c.noises) << "no noise after the show";
  }
  EXPECT_EQ(p.view()->boyRightHand()->textureName(), party::kBoyHandRest);
  EXPECT_EQ(p.view()->girlRightHand()->textureName(), party::kGirlHandRest);
  // Touch is back: the same button starts the show again.
  p.tap(c.show);
  EXPECT_EQ(p.played("tap button.mp3"), tapsDuring + 1);
}

INSTANTIATE_TEST_SUITE_P(Party, Shows, testing::ValuesIn(kShowCases));

TEST(PartyShows, ATouchInTheBoxesOfTwoButtonsStartsBothShows) {
  Party p;
  p.advance(0.5);
  // The pow button moved over the drinks button: one touch lies in both boxes.
  p.view()->button(party::Pow)->setPosition(Party::kDrinks.x + 20, Party::kDrinks.y);
  // The touch point is the drinks button's own spot, and the pow button's anchor now lies only 20
  // units to its right.
  p.tap(Party::kDrinks);
  // One touch, two tap sounds: each button that contains the point answers for itself.
  EXPECT_EQ(p.played("tap button.mp3"), 2);
  p.advance(1.1);
  EXPECT_EQ(p.played("Cheers Glass.mp3"), 1);
  EXPECT_EQ(p.played("bugle.mp3"), 1);
  // One reaction for both: the second button found the characters busy.
  EXPECT_EQ(p.boyAnimation(), "Down_Happy");
  // 5.1 s after the tap, just beyond the 5 s that each of these two shows lasts, so all the noises
  // of both must have been heard.
  p.advance(4);
  EXPECT_TRUE(p.view()->touchAllowed());
  EXPECT_EQ(p.played("Cheers Glass.mp3"), 4);
  EXPECT_EQ(p.played("bugle.mp3"), 4);
}

TEST(PartyShows, PowBringsTheGirlsHandAboveThePrincessAndBehindHerAfterwards) {
  Party p;
  p.advance(0.5);
  p.tap(party::Pow);
  EXPECT_EQ(p.view()->girlRightHand()->getZOrder(), 5);
  p.advance(0.5);
  EXPECT_EQ(p.view()->girlRightHand()->getZOrder(), party::kHandAboveZ);
  // 4.6 s after the tap, so the hand must already be behind again before touch returns at 5 s.
  p.advance(4.1);
  EXPECT_EQ(p.view()->girlRightHand()->getZOrder(), party::kHandBehindZ);
}

TEST(PartyShows, BalloonsRiseAndBurstOneAfterAnotherAndThePraiseComesOnlyOnce) {
  Party p;
  p.advance(0.5);
  // Three rounds are needed: repeating the show proves both that the balloons are restored each
  // time and that the praise is held back after its first use.
  for (int round = 0; round < 3; ++round) {
    p.tap(party::Balloons);
    EXPECT_EQ(p.played("ahha balloons.mp3"), round + 1);
    p.advance(0.5);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(p.view()->balloon(i)->getOpacity(), 255) << i;
      EXPECT_EQ(p.view()->balloonString(i)->getOpacity(), 255) << i;
    }
    p.advance(2.0);  // 2.5 s in: pink and lavender burst, orange still whole
    EXPECT_EQ(p.view()->balloon(1)->getOpacity(), 0);
    EXPECT_EQ(p.view()->balloon(2)->getOpacity(), 0);
    EXPECT_EQ(p.view()->balloon(0)->getOpacity(), 255);
    p.advance(1.0);
    EXPECT_EQ(p.view()->balloon(0)->getOpacity(), 0);
    p.advance(1.0);
    EXPECT_EQ(p.view()->balloonString(0)->getOpacity(), 0);
    // Touch returns about 4.1 s into the show and this is 4.5 s, so the wait is only a guard,
    // making sure that the next round's tap cannot be ignored.
    p.driver().stepUntil([&] { return p.view()->touchAllowed(); }, 120);
    EXPECT_FLOAT_EQ(p.view()->balloon(0)->getScale(), 1) << "ready for the next show";
  }
  EXPECT_EQ(p.played("AW THE BALLOONS ARE VERY NICE .mp3"), 1);
  EXPECT_TRUE(p.view()->balloonPraiseSaid());
  // Two pops in each of three rounds, although three balloons burst every time.
  EXPECT_EQ(p.played("Balloon pop.mp3"), 6);
}

TEST(PartyShows, TheDanceStopsItsMusicAtFiveAndAHalfSecondsBeforeTouchComesBack) {
  Party p;
  p.advance(0.5);
  p.tap(party::DancingLights);
  const unsigned music = p.view()->danceMusicId();
  // An id of 0 would mean that no music was started, and the later checks on whether it still
  // plays would prove nothing.
  ASSERT_NE(music, 0u);
  EXPECT_TRUE(p.audio().isEffectPlaying(music));
  EXPECT_EQ(p.played("dancing light.mp3"), 1);
  EXPECT_EQ(p.played("wonderful music.mp3"), 1);
  EXPECT_TRUE(p.view()->musicWaves()->isVisible());
  p.advance(0.4);
  // The view may say any one of three lines, so the counts are added up: exactly one must be
  // heard, whichever was chosen.
  const int lines = p.played("IT'S SO MELODIOUS .mp3") + p.played("WHAT A LOVELY MUSIC .mp3") +
                    p.played("AW LOVELY MUSIC .mp3");
  EXPECT_EQ(lines, 1);
  p.advance(1.5);
  EXPECT_EQ(p.view()->dancingLights()->getOpacity(), 255);
  p.advance(3.5);  // 5.4 s
  EXPECT_TRUE(p.audio().isEffectPlaying(music));
  p.advance(0.2);  // 5.6 s
  EXPECT_FALSE(p.audio().isEffectPlaying(music));
  EXPECT_FALSE(p.view()->musicWaves()->isVisible());
  EXPECT_FALSE(p.view()->touchAllowed()) << "the music stops first";
  // Reaches about 6.05 s, just past the 6 s at which the dance gives touch back.
  p.advance(0.45);
  EXPECT_TRUE(p.view()->touchAllowed());
  p.advance(0.5);
  EXPECT_EQ(p.view()->dancingLights()->getOpacity(), 0);
  EXPECT_FLOAT_EQ(p.view()->boyHead()->getRotation(), 0);
}

TEST(PartyShows, MusicInterruptedByTheBackgroundStillStopsBeforeTouchReturns) {
  Party p;
  p.advance(0.5);
  p.tap(party::DancingLights);
  const unsigned music = p.view()->danceMusicId();
  p.advance(2);
  p.driver().enterBackground();
  p.advance(3);
  p.driver().enterForeground();
  // Waits for the event instead of a fixed time, because the stay in the background shifts the
  // schedule. The check right after it runs on the very step the music is found stopped, so touch
  // returning on that same step would fail.
  p.driver().stepUntil([&] { return !p.audio().isEffectPlaying(music); }, 600);
  EXPECT_FALSE(p.view()->touchAllowed());
  p.driver().stepUntil([&] { return p.view()->touchAllowed(); }, 600);
  EXPECT_FALSE(p.audio().isEffectPlaying(music));
}

// --- requests --------------------------------------------------------------------------------------

TEST(PartyRequests, TheFirstComesAfterFiveSecondsAndOnlyOneIsUpAtATime) {
  Party p;
  p.advance(4.9);
  EXPECT_EQ(p.showing(), 0);
  p.advance(0.2);
  const int first = p.showing();
  ASSERT_NE(first, 0);
  EXPECT_TRUE(p.driver().logged("popup=" + std::to_string(first)));
  EXPECT_EQ(p.princessAnimation(), party::kPopupLook);
  ASSERT_NE(p.view()->popup(static_cast<Show>(first)), nullptr);
  EXPECT_TRUE(p.view()->popup(static_cast<Show>(first))->isVisible());
  // Unanswered, it stays alone for as long as the child likes.
  p.advance(30);
  // Counts every request that has left its first state, answered ones included, so a second
  // request that came and went would be noticed as well.
  int up = 0;
  for (Show s : Party::kShows) up += p.view()->popupState(s) != party::kNeverShown;
  EXPECT_EQ(up, 1);
  EXPECT_EQ(p.showing(), first);
}

TEST(PartyRequests, AShowWithoutItsRequestCountsForNothing) {
  Party p;
  p.advance(5.1);
  const int asked = p.showing();
  ASSERT_NE(asked, 0);
  // Always gives a different valid show: 1 becomes 2, 2 becomes 3, 3 becomes 4, and 4 wraps round
  // to 1.
  const Show other = static_cast<Show>(asked % 4 + 1);
  p.tap(other);
  // Longer than the longest show, which takes 6 s, so the wrong show has fully ended before its
  // request is looked at.
  p.advance(6.5);
  EXPECT_EQ(p.view()->popupState(other), party::kNeverShown);
  EXPECT_EQ(p.showing(), asked);
}

TEST(PartyRequests, AnAnsweredRequestIsFollowedEveryFiveSecondsUntilANewOneComes) {
  // Over a whole party the next request comes a whole number of 5-s tries after each answer, and
  // with this seed at least one try picks a request already shown and tries again.
  Party p(0, 7);
  std::vector<int> tries;
  for (int i = 0; i < party::kShowCount; ++i) {
    const int s = p.waitForRequest();
    ASSERT_NE(s, 0) << "request " << i;
    // Read before the tap, so the measured gap includes the tap's two steps.
    const double answeredAt = p.driver().time();
    p.tap(static_cast<Show>(s));
    EXPECT_EQ(p.view()->popupState(static_cast<Show>(s)), party::kAnswered);
    EXPECT_FALSE(p.view()->popup(static_cast<Show>(s))->isVisible());
    // After the last answer no further request can come, so waiting for one would only run into
    // the limit.
    if (i == party::kShowCount - 1) break;
    p.driver().stepUntil([&] { return p.showing() != 0; }, 60 * 120);
    const double after = p.driver().time() - answeredAt;
    // Finds the nearest whole number of tries: a gap of 10.02 s with 5-s tries gives 2, and the
    // gap must then lie within 0.05 s of 10.
    const double k = std::round(after / party::kPopupRetry);
    // Without this a request that came at once would pass, since a gap near 0 rounds to 0 tries
    // and matches it perfectly.
    EXPECT_GE(k, 1);
    EXPECT_NEAR(after, k * party::kPopupRetry, 0.05) << "request " << i + 1;
    tries.push_back(static_cast<int>(k));
  }
  EXPECT_GT(*std::max_element(tries.begin(), tries.end()), 1) << "a retry happened";
}

// --- completion ------------------------------------------------------------------------------------

TEST(PartyCompletion, RunsWithinASecondOfTheFourthAnswerExactlyOnce) {
  Party p(1);
  for (int i = 0; i < party::kShowCount - 1; ++i) ASSERT_NE(p.answerNext(), 0);
  const int last = p.waitForRequest();
  ASSERT_NE(last, 0);
  p.tap(static_cast<Show>(last));
  const double answeredAt = p.driver().time();
  EXPECT_FALSE(p.view()->partyComplete());
  p.driver().stepUntil([&] { return p.view()->partyComplete(); }, 120);
  EXPECT_TRUE(p.view()->partyComplete());
  // Allows one full second between completion checks plus two steps of 1/60 s.
  EXPECT_LE(p.driver().time() - answeredAt, 1.0 + 1.0 / 30);
  p.driver().step(2);
  EXPECT_EQ(p.played("HAD A GREAT TIME OVER HERE .mp3"), 1);
  EXPECT_EQ(p.played("ENDING PARTTICLE.mp3"), 1);
  EXPECT_EQ(p.completionBursts(), 1);
  EXPECT_EQ(p.played("particleSound.mp3"), 0) << "a silent burst";
  // The line comes right after every effect was stopped, the ending sound after it.
  const auto& calls = p.audio().calls();
  // The loop leaves off at the line, so `cut` keeps the last stop-all before it. If the line is
  // never found, `line` stays 0 and cannot equal `cut + 1`, so the check fails as it must.
  size_t line = 0, cut = 0;
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].kind == engine::AudioCall::Kind::StopAllEffects) cut = i;
    if (calls[i].file == "HAD A GREAT TIME OVER HERE .mp3") { line = i; break; }
  }
  EXPECT_EQ(cut + 1, line);
  // The way on pulses.
  engine::MenuItemImage* next = DanceSetting->item(SettingPanel::kNext);
  ASSERT_NE(next, nullptr);
  EXPECT_GT(next->numberOfRunningActions(), 0);

  // Later: still once, while the party goes on living.
  const int blinksBefore = p.driver().countLogged("popup=");
  // Spans about four of the 5-s tries, enough for a repeated request or a second completion to
  // appear.
  p.advance(20);
  EXPECT_EQ(p.played("HAD A GREAT TIME OVER HERE .mp3"), 1);
  EXPECT_EQ(p.played("ENDING PARTTICLE.mp3"), 1);
  EXPECT_EQ(p.completionBursts(), 1);
  EXPECT_EQ(p.driver().countLogged("popup="), blinksBefore) << "no request comes again";
  // Six seconds cover one whole 5-s interval whatever point of it the test starts from; the sun's
  // 3-s interval gets four seconds in the same way.
  p.driver().stepUntil([&] { return p.princessAnimation() == party::kPopupLook; }, 6 * 60);
  EXPECT_EQ(p.princessAnimation(), party::kPopupLook) << "she still turns up and right every 5 s";
  EXPECT_TRUE(p.driver().stepUntil([&] { return p.view()->sun()->currentAnimation() == "Lookaround"; }, 4 * 60));
  // The shows still play.
  p.driver().stepUntil([&] { return p.view()->touchAllowed(); }, 600);
  // All four shows were played to reach the completion, so the glasses have been heard before and
  // only the increase counts.
  const int cheers = p.played("Cheers Glass.mp3");
  p.tap(party::Drinks);
  p.advance(1.1);
  EXPECT_EQ(p.played("Cheers Glass.mp3"), cheers + 1);
}

TEST(PartyCompletion, ABannerSqueezeUnderWayWhenThePartyEndsStillArrives) {
  // The completion stops every action of the scene layer, the squeeze's among them.
  Party p;
  for (int i = 0; i < party::kShowCount - 1; ++i) ASSERT_NE(p.answerNext(), 0);
  const int last = p.waitForRequest();
  ASSERT_NE(last, 0);
  p.tap(static_cast<Show>(last));
  // The completion check runs on whole seconds of the scene's life: squeeze just before the next.
  const double check = std::ceil(p.driver().time() + 0.3);
  // Stops 0.25 s short of the chosen whole second: at 31.4 s the target is 32 and this advances
  // 0.35 s. The 0.3 added before rounding up keeps the advance positive, at least 0.05 s.
  p.advance(check - 0.25 - p.driver().time());
  // The case is only worth testing if the completion is still to come when the squeeze starts, so
  // this ends the test otherwise.
  ASSERT_FALSE(p.view()->partyComplete());
  hostScaleMyView("79");
  // Two steps start the squeeze without finishing it; a scale still above 0.8 proves that the
  // completion will interrupt it.
  p.driver().step(2);
  EXPECT_GT(p.view()->getScaleY(), 0.8f) << "the squeeze is under way";
  // Carries the scene over the whole second that was 0.25 s away, where the completion happens.
  p.advance(0.4);
  ASSERT_TRUE(p.view()->partyComplete());
  p.advance(1);
  EXPECT_FLOAT_EQ(p.view()->getScaleY(), 0.8f);
}

// --- moods -----------------------------------------------------------------------------------------

TEST(PartyMoods, LeftAloneThePrincessTurnsSadAfterTheRequestsLastTry) {
  // Every request try resets the sad timer; the first request comes at 5 s, so she turns sad 15 s
  // after it if nobody answers.
  Party p;
  p.advance(19.8);
  EXPECT_FALSE(isSad(p.princessAnimation())) << p.princessAnimation();
  // 5 s to the first request plus 15 s of waiting makes 20 s; the two looks at 19.8 s and 20.2 s
  // stand on either side of it.
  p.advance(0.4);
  EXPECT_TRUE(isSad(p.princessAnimation())) << p.princessAnimation();
  // A show cheers her up.
  p.tap(party::DancingLights);
  // Checked with no time in between, so the reaction must replace the sad animation during the tap
  // itself.
  EXPECT_EQ(p.princessAnimation(), "Right_Happy");
}

TEST(PartyMoods, TheEyesFollowTheFingerAndGlideHome) {
  Party p;
  p.advance(0.5);
  const FollowingPupils& pupils = p.view()->pupils();
  ASSERT_EQ(pupils.count(), 4);
  engine::Sprite* girlPupil = p.driver().spriteShowing("P4G_girl_eyeball_L_03.png");
  engine::Sprite* boyPupil = p.driver().spriteShowing("P4B_boy_eyeball_R_03.png");
  ASSERT_NE(girlPupil, nullptr);
  ASSERT_NE(boyPupil, nullptr);
  // The resting places must be read before the first touch moves the pupils, since both the
  // expected offset and the return are measured from them.
  const Vec2 girlHome = girlPupil->getPosition(), boyHome = boyPupil->getPosition();
  const Vec2 finger{1000, 700};
  // The finger lands far from where it ends up, which shows that a pupil's place depends on the
  // finger's present position and not on where the touch began.
  p.down({100, 100});
  p.move(finger);
  for (auto [pupil, home] : {std::pair{girlPupil, girlHome}, std::pair{boyPupil, boyHome}}) {
    // The pupil goes a fixed share of the way from its own resting place to the finger: resting at
    // x 500 with the finger at 1000, it would move 500 times that share.
    const Vec2 want = home + (finger - home) * FollowingPupils::kFollowA;
    EXPECT_NEAR(pupil->getPositionX(), want.x, 0.01);
    EXPECT_NEAR(pupil->getPositionY(), want.y, 0.01);
  }
  EXPECT_TRUE(p.driver().logged("posX== 1000,posy== 700 "));
  p.up(finger);
  p.advance(0.3);
  EXPECT_NEAR(girlPupil->getPositionX(), girlHome.x, 0.01);
  EXPECT_NEAR(boyPupil->getPositionY(), boyHome.y, 0.01);
}

// --- leaving ---------------------------------------------------------------------------------------

TEST(PartyLeaving, TheBackKeyMidShowLeavesNoSoundOfThePartyBehind) {
  Party p;
  // Past the 2 s during which the back key is ignored; earlier, the key press below would do
  // nothing.
  p.advance(2.5);
  p.tap(party::Pow);
  p.advance(1.5);
  p.tap(party::DancingLights);  // ignored: the pow runs
  p.driver().pressBack();
  p.driver().step();
  // Counts effects of every kind, so after this point any sound at all, not just the bugle, would
  // fail the test.
  const int after = p.effectCount();
  p.advance(8);
  EXPECT_EQ(p.effectCount(), after) << "nothing of the party is heard after it was left";
  EXPECT_NE(p.driver().runningLayer<LevelScreen>(), nullptr);
}

TEST(PartyLeaving, HomeFromThePanelMidMusicSilencesTheMusicAndTheShowsNoises) {
  Party p;
  p.advance(2.5);
  p.tap(party::DancingLights);
  const unsigned music = p.view()->danceMusicId();
  p.advance(1);
  // The panel: open it, then home.
  engine::MenuItemImage* settings = DanceSetting->item(SettingPanel::kSettings);
  ASSERT_NE(settings, nullptr);
  p.tap(engine::HeadlessDriver::centreOf(settings));
  // Gives the panel time to open, so that the home button is in place when its centre is looked
  // up.
  p.advance(1.2);
  engine::MenuItemImage* home = DanceSetting->item(SettingPanel::kHome);
  p.tap(engine::HeadlessDriver::centreOf(home));
  EXPECT_FALSE(p.audio().isEffectPlaying(music));
  p.advance(0.1);
  // The snapshot comes shortly after the tap on home, so whatever that tap plays belongs to the
  // part not examined.
  const std::vector<std::string> before = p.audio().effectsPlayed();
  p.advance(8);
  const std::vector<std::string> heard = p.audio().effectsPlayed();
  // Looks only at effects added since the snapshot. Sounds of the map are allowed; just the
  // party's own are forbidden.
  for (size_t i = before.size(); i < heard.size(); ++i) {
    for (const char* party : {"dancing light.mp3", "last dancing light music track.mp3", "Cheers Glass.mp3",
                              "bugle.mp3", "Balloon pop.mp3", "IT'S SO MELODIOUS .mp3",
                              "WHAT A LOVELY MUSIC .mp3", "AW LOVELY MUSIC .mp3"})
      EXPECT_NE(heard[i], party) << "heard after leaving";
  }
  EXPECT_NE(p.driver().runningLayer<LevelScreen>(), nullptr);
}

TEST(PartyLeaving, HomeFromThePanelMidPowKeepsTheBugleQuietDuringTheFade) {
  Party p;
  p.advance(2.5);
  engine::MenuItemImage* settings = DanceSetting->item(SettingPanel::kSettings);
  p.tap(engine::HeadlessDriver::centreOf(settings));
  p.advance(1.2);
  // Here the panel is opened before the show starts, because its 1.2 s would outlast the bugle's
  // first second. Home can then be tapped 0.5 s into the pow, with all four bugle calls still
  // ahead.
  p.tap(party::Pow);
  p.advance(0.5);
  p.tap(engine::HeadlessDriver::centreOf(DanceSetting->item(SettingPanel::kHome)));
  const int bugles = p.played("bugle.mp3");
  // Covers every moment at which the pow would have sounded its bugle, so an unchanged count means
  // that leaving cancelled them all.
  p.advance(5);
  EXPECT_EQ(p.played("bugle.mp3"), bugles);
}
