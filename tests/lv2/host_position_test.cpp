// time:Position objects as the plug-in tier's host-time record: conversion to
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
  PluginTime time;
  EXPECT_FALSE(position.timeAt(0, time));
}

TEST(HostPosition, BeatsOfTheBeatUnitBecomeQuarterNotes) {
  HostPosition position;
  position.setSampleRate(48000.0);
  position.update(fullPosition(2, 3, 6, 8, 120, 1), 0);
  PluginTime time;
  ASSERT_TRUE(position.timeAt(0, time));
  EXPECT_TRUE(time.positionValid && time.barStartValid && time.tempoValid && time.timeSignatureValid);
  EXPECT_EQ(time.quarterNotes, 7.5);
  EXPECT_EQ(time.barStartQuarterNotes, 6.0);
  EXPECT_EQ(time.tempo, 60.0);
  EXPECT_EQ(time.timeSigNumerator, 6);
}

TEST(HostPosition, TheTransportRollsOnAcrossTheBarAndStandsStillAtSpeedZero) {
  HostPosition position;
  position.setSampleRate(48000.0);  // 120 beats a minute: a beat every 24000 frames
  position.update(fullPosition(0, 3.5, 4, 4, 120, 1), 0);
  position.endRun(24000);
  PluginTime time;
  ASSERT_TRUE(position.timeAt(0, time));
  EXPECT_DOUBLE_EQ(time.quarterNotes, 4.5);
  EXPECT_EQ(time.barStartQuarterNotes, 4.0);

  // Only the speed changes, half way into the next run: the position
  // continues from there and then stands.
  PositionUpdate stop;
  stop.speed = 0.0;
  position.update(stop, 12000);
  position.endRun(24000);
  ASSERT_TRUE(position.timeAt(0, time));
  EXPECT_DOUBLE_EQ(time.quarterNotes, 5.0);
  ASSERT_TRUE(position.timeAt(48000, time));
  EXPECT_DOUBLE_EQ(time.quarterNotes, 5.0);
}

TEST(HostPosition, APositionWithoutBarGivesTempoButNoPosition) {
  HostPosition position;
  PositionUpdate tempoOnly;
  tempoOnly.beatsPerMinute = 90.0;
  tempoOnly.beatsPerBar = 3.0;
  position.update(tempoOnly, 0);
  PluginTime time;
  ASSERT_TRUE(position.timeAt(0, time));
  EXPECT_FALSE(time.positionValid);
  EXPECT_FALSE(time.barStartValid);
  EXPECT_TRUE(time.tempoValid);
  EXPECT_EQ(time.tempo, 90.0);
  EXPECT_EQ(time.timeSigNumerator, 3);
}

}  // namespace
