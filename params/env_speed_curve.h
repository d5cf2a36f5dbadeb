// The envelope follower's smoothing coefficient from Env Speed: piecewise
// linear and falling, so a higher setting gives a slower follower.
#pragma once

float envFollowCoeffFor(float envSpeed);
