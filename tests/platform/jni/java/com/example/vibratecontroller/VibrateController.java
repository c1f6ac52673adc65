package com.example.vibratecontroller;

import android.app.Activity;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * Stands in for the vibration plugin in the bridge's tests. Every call is recorded as
 * "name + JNI signature + arguments", so the tests see which method and overload the native
 * side reached, with which values. The answers are static fields the tests set.
 */
public class VibrateController {
  private static final List<String> calls = new ArrayList<>();

  public static boolean hasVibrator;
  public static int[] effects;
  public static boolean[] primitives;
  /** The method (or "<init>") that throws after recording its call; null for none. */
  public static String throwIn;

  static {
    reset();
  }

  public static void reset() {
    calls.clear();
    hasVibrator = true;
    effects = new int[] {1, 2, 0, 1};
    primitives = new boolean[] {true, false, true, false, true};
    throwIn = null;
  }

  public static String[] takeCalls() {
    String[] taken = calls.toArray(new String[0]);
    calls.clear();
    return taken;
  }

  private static void record(String method, String signature, String arguments) {
    calls.add(method + signature + (arguments.isEmpty() ? "" : " " + arguments));
    if (method.equals(throwIn)) {
      throw new IllegalStateException("plugin failed in " + method);
    }
  }

  public VibrateController(Activity activity) {
    record("<init>", "(Landroid/app/Activity;)V",
        activity == null ? "null" : activity.getClass().getName());
  }

  public boolean HasVibrator() {
    record("HasVibrator", "()Z", "");
    return hasVibrator;
  }

  // The four queries answer alternately, so a mix-up between them shows.
  public boolean HasAmplitudeControl() {
    record("HasAmplitudeControl", "()Z", "");
    return true;
  }

  public boolean IsVibrationEffectsSupported() {
    record("IsVibrationEffectsSupported", "()Z", "");
    return false;
  }

  public boolean IsPredefinedEffectsSupported() {
    record("IsPredefinedEffectsSupported", "()Z", "");
    return true;
  }

  public boolean IsCompositionsSupported() {
    record("IsCompositionsSupported", "()Z", "");
    return false;
  }

  public int[] EffectSupported() {
    record("EffectSupported", "()[I", "");
    return effects;
  }

  public boolean[] PrimitivesSupported() {
    record("PrimitivesSupported", "()[Z", "");
    return primitives;
  }

  public void Vibrate(long duration, int amplitude) {
    record("Vibrate", "(JI)V", duration + " " + amplitude);
  }

  public void VibratePredefined(int effectId) {
    record("VibratePredefined", "(I)V", Integer.toString(effectId));
  }

  public void VibrateWaveform(long[] timings, int[] amplitudes, int repeat) {
    record("VibrateWaveform", "([J[II)V",
        Arrays.toString(timings) + " " + Arrays.toString(amplitudes) + " " + repeat);
  }

  public void VibrateWaveform(long[] timings, int repeat) {
    record("VibrateWaveform", "([JI)V", Arrays.toString(timings) + " " + repeat);
  }

  public void VibrateComposition(int[] primitiveIds) {
    record("VibrateComposition", "([I)V", Arrays.toString(primitiveIds));
  }

  public void Cancel() {
    record("Cancel", "()V", "");
  }
}
