// time:Position objects as the engine's host-time record: conversion to
// quarter notes, partial updates, and the count between objects.
#include <gtest/gtest.h>

#include "formats/lv2/host_position.h"

namespace {

PositionUpdate fullPosition(double bar, double barBeat, double beatsPerBar, double beatUnit,
                            double bpm, double speed) {
  PositionUpdate update;
  update.bar = bar;
  update.barBeat = barBeat;
  update.beatsPerBar = beatsPerBar;
  update.beatUnit = beatUnit;
  update.beatsPerMinute = bpm;
  update.speed = speed;
  return update;
}

TEST(HostPosition, NothingSentIsNoTimeInformation) {
  HostPosition position;
  HostTime time;
  EXPECT_FALSE(position.timeAt(0, time));
}

TEST(HostPosition, BeatsOfTheBeatUnitBecomeQuarterNotes) {
  HostPosition position;
  position.setSampleRate(48000.0);
  position.update(fullPosition(2, 3, 6, 8, 120, 1), 0);
  HostTime time;
  ASSERT_TRUE(position.timeAt(0, time));
  EXPECT_TRUE(time.ppqPosValid && time.barsValid && time.tempoValid && time.timeSigValid);
  EXPECT_EQ(time.ppqPos, 7.5);
  EXPECT_EQ(time.barStartPos, 6.0);
  EXPECT_EQ(time.tempo, 60.0);
  EXPECT_EQ(time.timeSigNumerator, 6);
}

TEST(HostPosition, TheTransportRollsOnAcrossTheBarAndStandsStillAtSpeedZero) {
  HostPosition position;
  position.setSampleRate(48000.0);  // 120 beats a minute: a beat every 24000 frames
  position.update(fullPosition(0, 3.5, 4, 4, 120, 1), 0);
  position.endRun(24000);
  HostTime time;
  ASSERT_TRUE(position.timeAt(0, time));
  EXPECT_DOUBLE_EQ(time.ppqPos, 4.5);
  EXPECT_EQ(time.barStartPos, 4.0);

  // Only the speed changes, half way into the next run: the position
  // continues from there and then stands.
  PositionUpdate stop;
  stop.speed = 0.0;
  position.update(stop, 12000);
  position.endRun(24000);
  ASSERT_TRUE(position.timeAt(0, time));
  EXPECT_DOUBLE_EQ(time.ppqPos, 5.0);
  ASSERT_TRUE(position.timeAt(48000, time));
  EXPECT_DOUBLE_EQ(time.ppqPos, 5.0);
}

TEST(HostPosition, APositionWithoutBarGivesTempoButNoPosition) {
  HostPosition position;
  PositionUpdate tempoOnly;
  tempoOnly.beatsPerMinute = 90.0;
  tempoOnly.beatsPerBar = 3.0;
  position.update(tempoOnly, 0);
  HostTime time;
  ASSERT_TRUE(position.timeAt(0, time));
  EXPECT_FALSE(time.ppqPosValid);
  EXPECT_FALSE(time.barsValid);
  EXPECT_TRUE(time.tempoValid);
  EXPECT_EQ(time.tempo, 90.0);
  EXPECT_EQ(time.timeSigNumerator, 3);
}

}  // namespace
