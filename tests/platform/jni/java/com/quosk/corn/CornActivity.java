package com.quosk.corn;

import android.app.Activity;

/** Desktop stand-in for the game's Android activity: the vibrator reads currentActivity. */
public class CornActivity extends Activity {
  public static Activity currentActivity = new CornActivity();
}
