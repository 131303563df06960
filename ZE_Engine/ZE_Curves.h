/** @file ZE_Curves.h Cubic Bezier value and solve, and the linear step of animation keys. */
#pragma once

// p0 u^3 + 3 p1 s u^2 + 3 p2 s^2 u + p3 s^3 with u = 1 - s.
float ZE_BezierValue(float s, float p0, float p1, float p2, float p3);
// The parameter where the curve reaches target, by bisection on [0, 1] from the guess (held in 0.1..0.9),
// to within 0.001 of the value or of the parameter.
float ZE_BezierSolve(float guess, float p0, float p1, float p2, float p3, float target);
float ZE_LerpStep(float start, float t, float span, float delta);
