// The bike heard on a straight, one channel at a time, recorded from the mixer and measured: the
// engine alone (throttle from rest to top speed, lift off, coast, brake) with a note in the
// range of a big single, gear changes heard as a clear drop and the throttle louder than the
// overrun; the tyres silent at rest; landings as loud as they are hard; the wind with speed;
// the scrape of a crashed bike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "game/bike/bike_fixture.h"
#include "game/bike/bike_ride_sounds.h"
#include "support/audio_analysis.h"

namespace game::test {
namespace {

using dl::test::Recording;

// One physics step of sound: 0.02 s.
constexpr int kStepFrames = 882;

struct StepState {
  double time;
  int gear;
  float speed;
  float rpm;  // heard
};

class BikeSound : public BikeFixture {
 protected:
  BikeSound() {
    engine.build([](dl::Engine& e) { e.createObject("Ears").addComponent<dl::AudioListener>(); });
  }

  // Steps with `input` setting the controls, mixing only the channels named in `heard`.
  template <class Input>
  void run(double seconds, const std::set<std::string>& heard, Input input) {
    const int steps = int(seconds / kStep + 0.5);
    std::vector<float> out(2 * kStepFrames);
    engine.system<dl::AudioMixer>().setHeard(
        [heard](const dl::AudioSource& s) { return heard.count(s.gameObject().name()) > 0; });
    for (int i = 0; i < steps; ++i) {
      input();
      this->steps(1);
      ASSERT_TRUE(engine.system<dl::AudioMixer>().renderOffline(out.data(), kStepFrames));
      mix.samples.insert(mix.samples.end(), out.begin(), out.end());
      log.push_back({time_, bike().currentGear, bike().speed, bike().engineNote.rpm()});
      time_ += kStep;
    }
  }
  // Full throttle along the straight.
  void ride(double seconds, const std::set<std::string>& heard) {
    run(seconds, heard, [&] {
      const float heading = std::atan2(forward().x, forward().z);
      hold(1.0f, std::clamp(-0.4f * bike().transform().position().x - 3.0f * heading, -1.f, 1.f));
    });
  }
  void coast(double seconds, const std::set<std::string>& heard) {
    run(seconds, heard, [&] { hold(0.0f); });
  }
  // The brake until the bike stands (held on, it would then reverse).
  void brake(double seconds, const std::set<std::string>& heard) {
    run(seconds, heard, [&] { hold(bike().speed > 1.0f ? -1.0f : 0.0f); });
  }

  Recording mix{44100, 2, {}};
  std::vector<StepState> log;
  double time_ = 0.0;
};

const std::set<std::string> kEngine = {"IdleEngine", "LowEngine", "HighEngine"};

TEST_F(BikeSound, ANoteOfABigSingleWithGearChangesHeardAndTheThrottleLouderThanTheOverrun) {
  makeBike(arcadeBikeTuning(), 6000.0f);
  coast(1.0, kEngine);  // at rest
  ride(32.0, kEngine);  // rest to top speed
  const double liftOff = time_;
  coast(8.0, kEngine);
  brake(8.0, kEngine);
  coast(1.0, kEngine);
  ASSERT_LT(log.back().speed, 1.0f);

  const std::vector<float> left = mix.channel(0);
  const auto pitch = dl::test::trackPitch(left, 44100, 40.0, 400.0, 0.02);
  size_t loud = 0, voiced = 0;
  double lowest = 1e9, highest = 0.0;
  for (const auto& p : pitch) {
    if (p.rmsDb < -50.0) continue;
    ++loud;
    if (p.hz == 0.0) continue;
    ++voiced;
    lowest = std::min(lowest, p.hz);
    highest = std::max(highest, p.hz);
    EXPECT_GE(p.hz, 60.0) << "at " << p.time << " s";
    EXPECT_LE(p.hz, 260.0) << "at " << p.time << " s";
  }
  std::printf("note %.0f .. %.0f Hz; %zu of %zu loud frames with a clear note\n", lowest, highest,
              voiced, loud);
  EXPECT_GT(voiced, loud * 9 / 10) << "a clear note, most of the time";

  // Every up-shift under full throttle: within 0.2 s the note falls at least a fifth below the
  // note just before.
  auto noteAt = [&](double from, double to) {
    std::vector<double> hz;
    for (const auto& p : pitch)
      if (p.time >= from && p.time < to && p.hz > 0.0) hz.push_back(p.hz);
    std::sort(hz.begin(), hz.end());
    return hz.empty() ? 0.0 : hz[hz.size() / 2];
  };
  auto lowestAt = [&](double from, double to) {
    double low = 1e9;
    for (const auto& p : pitch)
      if (p.time >= from && p.time < to && p.hz > 0.0) low = std::min(low, p.hz);
    return low;
  };
  int shifts = 0;
  for (size_t i = 1; i < log.size() && log[i].time < liftOff; ++i) {
    if (log[i].gear <= log[i - 1].gear || log[i - 1].gear < 1) continue;
    ++shifts;
    const double at = log[i].time;
    const double before = noteAt(at - 0.08, at);
    const double after = lowestAt(at, at + 0.2);
    std::printf("shift %d->%d at %.2f s: %.1f Hz -> %.1f Hz (%.0f %%)\n", log[i - 1].gear,
                log[i].gear, at, before, after, 100.0 * (1.0 - after / before));
    EXPECT_LE(after, 0.8 * before) << "shift into " << log[i].gear << " at " << at << " s";
  }
  EXPECT_EQ(shifts, 4) << "first to fifth";

  // The same revs on the throttle and coasting: throttle at least 6 dB louder.
  const float coastRpm = [&] {
    for (const StepState& s : log)
      if (s.time > liftOff + 1.0) return s.rpm;
    return 0.0f;
  }();
  double throttleAt = -1.0;
  for (const StepState& s : log)
    if (s.time > 8.0 && s.time < liftOff && std::fabs(s.rpm - coastRpm) < 60.0f) {
      throttleAt = s.time;
      break;
    }
  ASSERT_GT(throttleAt, 0.0) << "fifth gear never ran at " << coastRpm << " rpm";
  const double on = dl::test::loudness(mix.slice(throttleAt - 0.25, throttleAt + 0.25));
  const double off = dl::test::loudness(mix.slice(liftOff + 0.75, liftOff + 1.25));
  std::printf("at %.0f rpm: throttle %.1f LUFS, coasting %.1f LUFS\n", coastRpm, on, off);
  EXPECT_GE(on - off, 6.0);
}

TEST_F(BikeSound, TyresAreHeardRollingBySpeedAndAreSilentAtRest) {
  makeBike(arcadeBikeTuning(), 3000.0f);
  const std::set<std::string> tyres = {"Rolling"};
  coast(2.0, tyres);
  ride(10.0, tyres);
  brake(10.0, tyres);
  coast(2.0, tyres);
  ASSERT_LT(bike().speed, 1.0f);
  const double restDb = dl::test::rmsDb(mix.slice(0.0, 2.0).samples);
  const double fastDb = dl::test::rmsDb(mix.slice(10.0, 12.0).samples);
  const double stoppedDb = dl::test::rmsDb(mix.slice(time_ - 1.0, time_).samples);
  std::printf("rolling: rest %.1f, speed %.1f, stopped %.1f dBFS\n", restDb, fastDb, stoppedDb);
  EXPECT_LT(restDb, -60.0);
  EXPECT_LT(stoppedDb, -60.0);
  EXPECT_GT(fastDb, -45.0);
}

TEST_F(BikeSound, LandingsThudAsHardAsTheyLandAndAHopMakesNone) {
  makeBike(arcadeBikeTuning(), 200.0f);
  const std::set<std::string> landing = {"Landing"};
  coast(1.0, landing);
  std::vector<double> peaks;
  for (float height : {0.1f, 0.6f, 2.0f, 5.0f}) {
    SCOPED_TRACE(height);
    bike().transform().setPosition(body().position() + dl::Vec3(0.0f, height, 0.0f));
    body().setVelocity(dl::Vec3(0.0f));
    const double from = time_;
    coast(2.0, landing);
    peaks.push_back(dl::test::measure(mix.slice(from, time_)).peakDb);
  }
  std::printf("landing peaks: %.1f %.1f %.1f %.1f dBFS\n", peaks[0], peaks[1], peaks[2], peaks[3]);
  EXPECT_LT(peaks[0], -80.0) << "a hop is no landing";
  EXPECT_GT(peaks[1], -40.0);
  EXPECT_GT(peaks[2], peaks[1] + 3.0);
  EXPECT_GT(peaks[3], peaks[2] + 3.0);
}

TEST_F(BikeSound, TheWindRisesWithSpeedAndOnlyACrashedBikeScrapes) {
  makeBike(arcadeBikeTuning(), 3000.0f);
  const std::set<std::string> world = {"Wind"};
  coast(1.0, world);
  double slow = -1.0, fast = -1.0;
  run(40.0, world, [&] {
    hold(1.0f);
    if (slow < 0.0 && bike().speed > 50.0f) slow = time_;
    if (fast < 0.0 && bike().speed > 150.0f) fast = time_;
  });
  ASSERT_GT(fast, 0.0);
  const double rest = dl::test::rmsDb(mix.slice(0.5, 1.0).samples);
  const double at50 = dl::test::rmsDb(mix.slice(slow, slow + 0.5).samples);
  const double at150 = dl::test::rmsDb(mix.slice(fast, fast + 0.5).samples);
  std::printf("wind: rest %.1f, 50 %.1f, 150 %.1f dBFS\n", rest, at50, at150);
  EXPECT_LT(rest, -60.0);
  EXPECT_GT(at150, at50 + 12.0);

  // Thrown off at speed: the sliding bike scrapes, and only then.
  const std::set<std::string> scrape = {"Scrape"};
  double from = time_;
  run(0.5, scrape, [&] { hold(0.0f); });
  const double riding = dl::test::rmsDb(mix.slice(from + 0.1, time_).samples);
  from = time_;
  run(0.5, scrape, [&] {
    hold(0.0f);
    bike().crash = true;
  });
  const double crashed = dl::test::rmsDb(mix.slice(from + 0.25, time_).samples);
  std::printf("scrape: %.1f dBFS, riding %.1f\n", crashed, riding);
  EXPECT_LT(riding, -60.0);
  EXPECT_GT(crashed, -35.0);
}

}  // namespace
}  // namespace game::test
