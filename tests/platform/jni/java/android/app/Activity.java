package android.app;

/** Desktop stand-in for the Android activity type, so the plugin's constructor keeps its Android signature. */
public class Activity {}
