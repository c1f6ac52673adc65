/*
 * Turns a content folder into a filled GameContent and a list of problems. loadContent parses the
 * files one after another and hands each document to its own reader, which copies members over the
 * defaults already in the structures and notes values out of range. Names that point from one file
 * to another are stored as plain strings while reading, because their targets may come from a file
 * read later. Once every file has parsed, checkContent resolves those names and tests what only
 * the combined data can show, such as whether a cob can be eaten to its end. Problems are
 * collected rather than thrown, so one run can list many of them.
 */
#include "game/content/ContentLoader.hpp"

#include <filesystem>
#include <functional>
#include <set>
#include <system_error>

#include "game/GameScene.hpp"
#include "game/content/ContentReader.hpp"
#include "game/content/WavFile.hpp"
#include "platform/files/BoundedFile.hpp"
#include "platform/files/JsonDocument.hpp"

namespace Game {

namespace {

using nlohmann::json;

// Parses one file; false (with one line) when it cannot be read or is not
// one JSON document.
bool parseFile(const std::string& folder, const std::string& name, json& out,
               ContentProblems& problems) {
  const std::filesystem::path path = std::filesystem::path(folder) / name;
  std::string bytes, error;
  if (Platform::readBoundedFile(path, Platform::FileKind::Content, bytes, error) !=
      Platform::FileReadStatus::Read) {
    // The full path joins the message because the file name alone does not tell which folder was
    // tried.
    problems.add(name, "", error + " (" + path.string() + ")");
    return false;
  }
  if (!Platform::parseJsonDocument(bytes, out, error)) {
    problems.add(name, "", error);
    return false;
  }
  return true;
}

// The parameter p supplies the value for each member the document leaves out. The head and the
// tooth pass in the part they already hold, while parts in a list start from a plain PartDef.
PartDef readPart(ContentReader& r, PartDef p = {}) {
  p.name = r.string("name", p.name);
  p.mesh = r.enumeration("mesh", p.mesh);
  p.position = r.vector3("position", p.position);
  p.eulerAngles = r.vector3("rotation", p.eulerAngles);
  p.scale = r.vector3("scale", p.scale);
  p.color = r.color("color", p.color);
  p.metallic = r.number("metallic", p.metallic, 0, 1);
  p.smoothness = r.number("smoothness", p.smoothness, 0, 1);
  return p;
}

std::vector<PartDef> readParts(ContentReader& r, std::string_view key) {
  std::vector<PartDef> parts;
  // Each entry begins from the defaults and not from the entry before it, so parts can be
  // reordered in the file without changing their look.
  r.forEach(key, [&](ContentReader& p, size_t) { parts.push_back(readPart(p)); });
  return parts;
}

// As in readPart, p carries the starting values. The seed burst and the confetti pass their
// current definition, and the named and pooled effects start from ParticleDef's own defaults.
ParticleDef readParticles(ContentReader& r, ParticleDef p = {}) {
  const Platform::Vector2 life = r.vector2("lifetime", {p.lifetimeMin, p.lifetimeMax});
  const Platform::Vector2 size = r.vector2("size", {p.sizeMin, p.sizeMax});
  // A range is taken as a pair or not at all, so minimum and maximum stay in order. With the
  // defaults 0.4 and 0.7, an authored [0.5, 0.3] is reported because 0.3 < 0.5 and both defaults
  // stay, while [0.5, 0.5] is accepted as a fixed lifetime.
  if (life.x <= 0 || life.y < life.x) {
    r.fault("lifetime", "expected [min, max] with 0 < min <= max");
  } else {
    p.lifetimeMin = life.x;
    p.lifetimeMax = life.y;
  }
  if (size.x <= 0 || size.y < size.x) {
    r.fault("size", "expected [min, max] with 0 < min <= max");
  } else {
    p.sizeMin = size.x;
    p.sizeMax = size.y;
  }
  p.speed = r.number("speed", p.speed, 0, 100);
  p.color = r.color("color", p.color);
  // The optional is filled only when the member exists. A gradient set here replaces `color` for
  // each particle, so filling it unconditionally would make `color` useless.
  if (r.has("colors")) p.colors = r.gradient("colors", Platform::Gradient());
  p.gravity = r.number("gravity", p.gravity, -10, 10);
  p.rate = r.number("rate", p.rate, 0, 10000);
  p.burst = r.integer("burst", p.burst, 0, 10000);
  p.duration = r.positive("duration", p.duration);
  p.loop = r.boolean("loop", p.loop);
  p.shapeRadius = r.number("shapeRadius", p.shapeRadius, 0, 100);
  p.maxParticles = r.integer("maxParticles", p.maxParticles, 1, 100000);
  return p;
}

// Calls itself for the children, so one call returns a whole subtree with the children in file
// order. Sprite and tween names are kept as written and looked up later by checkContent.
ElementDef readElement(ContentReader& r) {
  ElementDef e;
  e.name = r.requiredString("name");
  // "anchor" is shorthand that sets both corners, and it must be read first so that anchorMin and
  // anchorMax can still override one of them. For example, anchor [0, 1] with anchorMax [1, 1]
  // gives a minimum of (0, 1) and a maximum of (1, 1), which stretches along x.
  if (r.has("anchor")) {
    e.anchorMin = e.anchorMax = r.vector2("anchor", e.anchorMin);
  }
  e.anchorMin = r.vector2("anchorMin", e.anchorMin);
  e.anchorMax = r.vector2("anchorMax", e.anchorMax);
  for (float v : {e.anchorMin.x, e.anchorMin.y, e.anchorMax.x, e.anchorMax.y}) {
    if (v < 0 || v > 1) {
      r.fault("anchor", "anchors lie in 0..1");
      // One line per element is enough, even when several of the four numbers are out of range.
      break;
    }
  }
  e.pivot = r.vector2("pivot", e.pivot);
  e.position = r.vector2("position", e.position);
  e.size = r.vector2("size", e.size);
  e.active = r.boolean("active", e.active);
  e.raycastTarget = r.boolean("raycastTarget", e.raycastTarget);
  e.tween = r.string("tween");
  // The image is built locally and assigned at the end of the callback, so an element without this
  // member keeps an empty optional, which is different from an image with default values. The text
  // below works the same way.
  r.object("image", [&](ContentReader& i) {
    ImageDef image;
    image.sprite = i.string("sprite");
    image.color = i.color("color", image.color);
    image.fill = i.optionalEnumeration<Platform::Image::FillMethod>("fill");
    image.fillAmount = i.number("fillAmount", image.fillAmount, 0, 1);
    e.image = image;
  });
  r.object("text", [&](ContentReader& t) {
    TextDef text;
    text.text = t.string("text");
    text.size = t.number("size", text.size, 4, 400);
    text.font = t.choice("font", text.font, {"DejaVuSans", "DejaVuSans-Bold"});
    text.color = t.color("color", text.color);
    text.alignment = t.enumeration("alignment", text.alignment);
    e.text = text;
  });
  r.forEach("children", [&](ContentReader& c, size_t) { e.children.push_back(readElement(c)); });
  return e;
}

// Groups and their entries are appended in file order, and each entry starts from fresh defaults,
// so nothing carries over from one step to the next.
TweenDef readTween(ContentReader& r) {
  TweenDef t;
  t.byScript = r.boolean("byScript", t.byScript);
  t.hasScale = r.boolean("hasScale", t.hasScale);
  t.hasMovement = r.boolean("hasMovement", t.hasMovement);
  t.hasRotation = r.boolean("hasRotation", t.hasRotation);
  t.hasColor = r.boolean("hasColor", t.hasColor);
  r.forEach("groups", [&](ContentReader& g, size_t) {
    TweenGroupDef group;
    group.startScale = g.vector3("startScale", group.startScale);
    g.forEach("entries", [&](ContentReader& e, size_t) {
      TweenEntryDef entry;
      entry.type = e.enumeration("type", entry.type);
      entry.ease = e.enumeration("ease", entry.ease);
      entry.change = e.vector3("change", entry.change);
      entry.duration = e.number("duration", entry.duration, 0, 60);
      entry.delay = e.number("delay", entry.delay, 0, 60);
      entry.loopType = e.enumeration("loopType", entry.loopType);
      entry.loops = e.integer("loops", entry.loops, -1, 1000);
      entry.startColor = e.color("startColor", entry.startColor);
      entry.endColor = e.color("endColor", entry.endColor);
      entry.incremental = e.boolean("incremental", entry.incremental);
      group.entries.push_back(entry);
    });
    t.groups.push_back(std::move(group));
  });
  return t;
}

// Fills four maps from one document. The sections refer to each other by name (a slice's ring to a
// seed, a seed to its seedData), but nothing is looked up here, so their order in the file does
// not matter.
void readSeeds(const json& doc, GameContent& c, ContentProblems& problems) {
  ContentReader r(doc, "seeds.json", "", problems);
  r.forEachNamed("seedData", [&](ContentReader& d, const std::string& name) {
    SeedDataDef s;
    s.characterTag = d.string("characterTag", s.characterTag);
    s.upVector = d.vector3("upVector", s.upVector);
    s.color = d.color("color", s.color);
    s.metallic = d.number("metallic", s.metallic, 0, 1);
    s.smoothness = d.number("smoothness", s.smoothness, 0, 1);
    c.seedData[name] = s;
  });
  r.forEachNamed("seeds", [&](ContentReader& d, const std::string& name) {
    SeedDef s;
    s.kind = d.enumeration("kind", s.kind);
    s.data = d.requiredString("data");
    s.mesh = d.enumeration("mesh", s.mesh);
    s.scale = d.vector3("scale", s.scale);
    s.colliderRadius = d.positive("colliderRadius", s.colliderRadius);
    s.sound = d.string("sound");
    s.peelSpeed = d.number("peelSpeed", s.peelSpeed, 0, 100);
    c.seeds[name] = s;
  });
  r.forEachNamed("sliceData", [&](ContentReader& d, const std::string& name) {
    SliceDataDef s;
    s.swingColor = d.color("swingColor", s.swingColor);
    s.swingMetallic = d.number("swingMetallic", s.swingMetallic, 0, 1);
    s.swingSmoothness = d.number("swingSmoothness", s.swingSmoothness, 0, 1);
    c.sliceData[name] = s;
  });
  r.forEachNamed("slices", [&](ContentReader& d, const std::string& name) {
    SliceDef s;
    s.length = d.positive("length", s.length);
    s.radius = d.number("radius", s.radius, 0, 10);
    s.data = d.string("data");
    s.isObstacle = d.boolean("isObstacle", s.isObstacle);
    d.forEach("rings", [&](ContentReader& g, size_t) {
      RingDef ring;
      ring.seed = g.requiredString("seed");
      ring.count = g.integer("count", ring.count, 1, 256);
      ring.angularOffset = g.number("angularOffset", ring.angularOffset, -360, 360);
      ring.offset = g.number("offset", ring.offset, -10, 10);
      s.rings.push_back(ring);
    });
    c.slices[name] = s;
  });
}

// Reads the recipes without resolving their slices. The times and cornSpeed must be positive,
// whereas angularSpeed may be 0 for a cob that does not spin.
void readCobs(const json& doc, GameContent& c, ContentProblems& problems) {
  ContentReader r(doc, "cobs.json", "", problems);
  r.forEachNamed("cobs", [&](ContentReader& d, const std::string& name) {
    CobDef s;
    d.forEach("slices", [&](ContentReader& p, size_t) {
      CobPart part;
      part.slice = p.requiredString("slice");
      // A length of 0 is allowed: the part stays in the recipe but adds no slice, no seed and no
      // distance when measureCob walks it.
      part.length = p.integer("length", part.length, 0, 1000);
      s.slices.push_back(part);
    });
    // An absent list needs its own test, because the loop above has nothing to visit in that case.
    // A list that is present but empty passes here and is caught by checkContent, since such a cob
    // has no seeds to eat.
    if (!d.has("slices")) d.fault("slices", "is missing");
    s.angularSpeed = d.number("angularSpeed", s.angularSpeed, 0, 5000);
    s.cornSpeed = d.positive("cornSpeed", s.cornSpeed);
    s.appearTime = d.positive("appearTime", s.appearTime);
    s.accelerationTime = d.positive("accelerationTime", s.accelerationTime);
    s.decelerationTime = d.positive("decelerationTime", s.decelerationTime);
    s.appear = d.curve("appear", s.appear);
    s.acceleration = d.curve("acceleration", s.acceleration);
    s.deceleration = d.curve("deceleration", s.deceleration);
    // A negative overrun makes the cob stop short of its full length. That is legal as long as the
    // last edible slice still reaches the teeth, which checkContent verifies once the slices are
    // known.
    s.overrun = d.number("overrun", s.overrun, -100, 100);
    c.cobs[name] = s;
  });
}

// Levels are appended, since their order in the file is the order of the level list. An empty list
// is not reported here but in checkContent.
void readLevels(const json& doc, GameContent& c, ContentProblems& problems) {
  ContentReader r(doc, "levels.json", "", problems);
  if (!r.has("levels")) r.fault("levels", "is missing");
  r.forEach("levels", [&](ContentReader& d, size_t) {
    LevelDef l;
    l.title = d.string("title");
    l.cobs = d.strings("cobs");
    if (!d.has("cobs")) d.fault("cobs", "is missing");
    c.levels.push_back(std::move(l));
  });
}

// Each section binds a reference to the matching part of GameContent and passes the current value
// as the fallback, so members can be left out one by one.
void readScene(const json& doc, GameContent& c, ContentProblems& problems) {
  ContentReader r(doc, "scene.json", "", problems);
  r.object("camera", [&](ContentReader& d) {
    CameraDef& s = c.camera;
    s.position = d.vector3("position", s.position);
    s.eulerAngles = d.vector3("rotation", s.eulerAngles);
    s.fieldOfView = d.number("fieldOfView", s.fieldOfView, 1, 179);
    s.keepWidthBelowAspect = d.number("keepWidthBelowAspect", s.keepWidthBelowAspect, 0, 10);
    s.background = d.color("background", s.background);
    s.shakePower = d.integer("shakePower", s.shakePower, 0, 10);
  });
  r.object("level", [&](ContentReader& d) {
    LevelTuningDef& s = c.tuning;
    s.heatingSpeed = d.number("heatingSpeed", s.heatingSpeed, 0, 1);
    // Cooling is authored as a negative rate and heating as a positive one. The ranges keep the
    // two signs apart, so a cooling speed of 0.3 is out of range where -0.3 is meant.
    s.coolingSpeed = d.number("coolingSpeed", s.coolingSpeed, -1, 0);
    s.heatThreshold = d.number("heatThreshold", s.heatThreshold, 0, 1);
    // The list is replaced as a whole and only when it is authored, so leaving it out keeps the
    // default pattern.
    if (d.has("vibrateTimings")) s.vibrateTimings = d.integers("vibrateTimings");
  });
  r.object("cobPlacement", [&](ContentReader& d) {
    CobPlacementDef& s = c.placement;
    s.mouth = d.vector3("mouth", s.mouth);
    s.lead = d.number("lead", s.lead, 0, 10);
    s.waitOffset = d.vector3("waitOffset", s.waitOffset);
    s.radius = d.positive("radius", s.radius);
    s.coreLength = d.positive("coreLength", s.coreLength);
    s.coreColor = d.color("coreColor", s.coreColor);
  });
  r.object("character", [&](ContentReader& d) {
    CharacterDef& s = c.character;
    s.position = d.vector3("position", s.position);
    s.body = readParts(d, "body");
    s.face = readParts(d, "face");
    // The head, like the tooth further down, is read over the part already in place. The body and
    // face lists are instead replaced by what the file holds.
    d.object("head", [&](ContentReader& h) { s.head = readPart(h, s.head); });
    d.forEach("blendShapes", [&](ContentReader& b, size_t) {
      const std::string name = b.requiredString("name");
      s.blendShapes.emplace_back(name, b.number("weight", 0, 0, 100));
    });
    d.forEach("states", [&](ContentReader& st, size_t) {
      AnimationStateDef a;
      a.name = st.requiredString("name");
      a.layer = st.integer("layer", a.layer, 0, 1);
      a.length = st.positive("length", a.length);
      a.loop = st.boolean("loop", a.loop);
      s.states.push_back(a);
    });
    s.idleState = d.string("idleState", s.idleState);
    s.eatState = d.string("eatState", s.eatState);
    s.biteState = d.string("biteState", s.biteState);
    s.winState = d.string("winState", s.winState);
    s.failState = d.string("failState", s.failState);
    s.additiveEmptyState = d.string("additiveEmptyState", s.additiveEmptyState);
    s.preFailState = d.string("preFailState", s.preFailState);
    s.biteFade = d.number("biteFade", s.biteFade, 0, 10);
    s.idleFade = d.number("idleFade", s.idleFade, 0, 10);
    s.winFade = d.number("winFade", s.winFade, 0, 10);
    s.failFade = d.number("failFade", s.failFade, 0, 10);
    // This fade must be greater than 0, unlike the four above it, which accept 0.
    s.preFailFade = d.positive("preFailFade", s.preFailFade);
    s.additiveLayerWeight = d.curve("additiveLayerWeight", s.additiveLayerWeight);
    d.object("tooth", [&](ContentReader& t) { s.tooth = readPart(t, s.tooth); });
    s.teeth = d.integer("teeth", s.teeth, 1, 32);
    s.looseTeeth = d.integer("looseTeeth", s.looseTeeth, 0, 32);
    s.teethSpacing = d.positive("teethSpacing", s.teethSpacing);
    s.teethRow = d.vector3("teethRow", s.teethRow);
    s.teethThickness = d.positive("teethThickness", s.teethThickness);
    // These names point into effects.json, which is read after this file, so they can only be
    // checked in checkContent.
    s.hitEffects = d.strings("hitEffects");
  });
  r.object("drill", [&](ContentReader& d) {
    DrillDef& s = c.drill;
    s.offset = d.vector3("offset", s.offset);
    s.rotationAxis = d.vector3("rotationAxis", s.rotationAxis);
    s.body = readParts(d, "body");
    s.bit = readParts(d, "bit");
  });
}

// The seed burst and the confetti refine one fixed definition each, while "particles" and "pool"
// are open maps keyed by the authored name. A pooled effect carries its own particle settings and
// does not refer to the named ones.
void readEffects(const json& doc, GameContent& c, ContentProblems& problems) {
  ContentReader r(doc, "effects.json", "", problems);
  EffectsDef& s = c.effects;
  r.object("seedBurst", [&](ContentReader& d) { s.seedBurst = readParticles(d, s.seedBurst); });
  r.forEachNamed("particles", [&](ContentReader& d, const std::string& name) {
    s.particles[name] = readParticles(d);
  });
  r.forEachNamed("pool", [&](ContentReader& d, const std::string& name) {
    EffectDef e;
    e.type = d.enumeration("type", e.type);
    e.duration = d.number("duration", e.duration, 0, 60);
    e.paintable = d.boolean("paintable", e.paintable);
    d.object("particles", [&](ContentReader& p) { e.particles = readParticles(p); });
    s.pool[name] = e;
  });
  s.defaultGradient = r.gradient("defaultGradient", s.defaultGradient);
  r.object("confetti", [&](ContentReader& d) { s.confetti = readParticles(d, s.confetti); });
  s.confettiOffset = r.number("confettiOffset", s.confettiOffset, 0, 100);
}

// Reads the sample files together with their entries, so a bad WAV is reported at the sound that
// names it. It needs c.folder to be set already, because file names are relative to it.
void readSounds(const json& doc, GameContent& c, ContentProblems& problems) {
  ContentReader r(doc, "sounds.json", "", problems);
  r.forEachNamed("sounds", [&](ContentReader& d, const std::string& name) {
    SoundDef s;
    s.file = d.requiredString("file");
    s.volume = d.number("volume", s.volume, 0, 1);
    s.loop = d.boolean("loop", s.loop);
    s.playOnAwake = d.boolean("playOnAwake", s.playOnAwake);
    const std::filesystem::path path = std::filesystem::path(c.folder) / s.file;
    std::string bytes, error;
    // An empty name is left alone here, since joined to the folder it would lead to the folder
    // itself and not to a sound. The later branches share `error`, which holds the text of
    // whichever step failed, reading or decoding.
    if (s.file.empty()) {
    } else if (const auto read =
                   Platform::readBoundedFile(path, Platform::FileKind::Sound, bytes, error);
               read == Platform::FileReadStatus::Missing) {
      d.fault("file", "names a missing file '" + s.file + "'");
    } else if (read != Platform::FileReadStatus::Read) {
      d.fault("file", "'" + s.file + "' " + error);
    } else if (auto clip = decodeWav(bytes, name, error)) {
      c.clips[name] = std::move(clip);
    } else {
      d.fault("file", "'" + s.file + "' " + error);
    }
    // The entry is stored even when its file could not be used. Otherwise checkContent would add a
    // misleading "missing sound" line for every seed that names it. A clip, by contrast, exists
    // only after decoding succeeded.
    c.sounds[name] = s;
  });
}

// Sprite files are checked on disk here, relative to c.folder, but the names that elements and the
// indicator use are resolved later in checkContent.
void readUi(const json& doc, GameContent& c, ContentProblems& problems) {
  ContentReader r(doc, "ui.json", "", problems);
  UiDef& s = c.ui;
  s.referenceResolution = r.vector2("referenceResolution", s.referenceResolution);
  // After the fault the default size is put back, so the stored resolution has two positive sides
  // whatever was authored.
  if (s.referenceResolution.x <= 0 || s.referenceResolution.y <= 0) {
    r.fault("referenceResolution", "both sides must be greater than 0");
    s.referenceResolution = {1080, 1920};
  }
  // The current flag is turned into its authored word to serve as the fallback, and the chosen
  // word is turned back into a flag, so leaving the member out changes nothing.
  s.expand = r.choice("screenMatchMode", s.expand ? "expand" : "matchWidthOrHeight",
                      {"matchWidthOrHeight", "expand"}) == "expand";
  s.matchWidthOrHeight = r.number("matchWidthOrHeight", s.matchWidthOrHeight, 0, 1);
  r.forEachNamed("sprites", [&](ContentReader& d, const std::string& name) {
    const std::string texture = d.requiredString("texture");
    // Recorded before the texture is checked, so a bad file gives one problem at the sprite and
    // not another at each element that uses it.
    s.sprites[name].texture = texture;
    std::string error;
    // Generated textures have no file, so they count as read and only their name is tested below.
    // For example, "generated/circle" passes, "generated/star" reaches the last branch and is
    // reported, and "sprites/cob.png" is looked up in the content folder.
    const auto found = texture.empty() || texture.starts_with("generated/")
                           ? Platform::FileReadStatus::Read
                           : Platform::checkBoundedFile(std::filesystem::path(c.folder) / texture,
                                                        Platform::FileKind::Picture, error);
    if (found == Platform::FileReadStatus::Missing) {
      d.fault("texture", "names a missing file '" + texture + "'");
    } else if (found != Platform::FileReadStatus::Read) {
      d.fault("texture", "'" + texture + "' " + error);
    } else if (texture.starts_with("generated/") && texture != "generated/rounded" &&
               texture != "generated/circle") {
      d.fault("texture", "'" + texture + "' is none of generated/rounded, generated/circle");
    }
  });
  r.forEachNamed("windows", [&](ContentReader& d, const std::string& name) {
    WindowDef w;
    w.sortingOrder = d.integer("sortingOrder", w.sortingOrder, -100, 100);
    d.forEach("elements", [&](ContentReader& e, size_t) { w.elements.push_back(readElement(e)); });
    s.windows[name] = std::move(w);
  });
  r.forEachNamed("tweens",
                 [&](ContentReader& d, const std::string& name) { s.tweens[name] = readTween(d); });
  r.object("cornIndicator", [&](ContentReader& d) {
    CornIndicatorDef& i = s.cornIndicator;
    i.regularSprite = d.string("regularSprite", i.regularSprite);
    i.gatheredSprite = d.string("gatheredSprite", i.gatheredSprite);
    i.color = d.color("color", i.color);
    i.elementFadeTime = d.positive("elementFadeTime", i.elementFadeTime);
    i.iconFadeTime = d.positive("iconFadeTime", i.iconFadeTime);
    // This capacity also limits the levels: checkContent reports a level with more cobs than the
    // indicator can show.
    i.poolCapacity = d.integer("poolCapacity", i.poolCapacity, 1, 64);
    i.iconSize = d.vector2("iconSize", i.iconSize);
    i.spacing = d.number("spacing", i.spacing, 0, 1000);
  });
  r.object("result", [&](ContentReader& d) {
    ResultFadeDef& f = s.result;
    f.fadeInTime = d.positive("fadeInTime", f.fadeInTime);
    f.fadeOutTime = d.positive("fadeOutTime", f.fadeOutTime);
    f.fadeIn = d.curve("fadeIn", f.fadeIn);
    f.fadeOut = d.curve("fadeOut", f.fadeOut);
  });
  s.cornToUpMultiplier = r.integer("cornToUpMultiplier", s.cornToUpMultiplier, 1, 1000);
  s.scoreDoneColor = r.color("scoreDoneColor", s.scoreDoneColor);
  s.heatMaxHeight = r.positive("heatMaxHeight", s.heatMaxHeight);
  s.heatGradient = r.gradient("heatGradient", s.heatGradient);
  s.settingsOffColor = r.color("settingsOffColor", s.settingsOffColor);
}

void readAnalytics(const json& doc, GameContent& c, ContentProblems& problems) {
  ContentReader r(doc, "analytics.json", "", problems);
  c.analytics.collectorUrl = r.string("collectorUrl", c.analytics.collectorUrl);
}

// Visits a tree of elements depth first, each parent before its children, and hands over the path
// used in problem lines. The first child of the second element in the menu arrives as
// "windows.menu.elements[1].children[0]".
void eachElement(const std::vector<ElementDef>& elements, const std::string& path,
                 const std::function<void(const ElementDef&, const std::string&)>& f) {
  for (size_t i = 0; i < elements.size(); ++i) {
    const std::string here = path + "[" + std::to_string(i) + "]";
    f(elements[i], here);
    eachElement(elements[i].children, here + ".children", f);
  }
}

}  // namespace

CobMeasure measureCob(const GameContent& content, const CobDef& cob) {
  CobMeasure m;
  for (const CobPart& part : cob.slices) {
    auto slice = content.slices.find(part.slice);
    if (slice == content.slices.end()) continue;
    int edible = 0;
    for (const RingDef& ring : slice->second.rings) {
      auto seed = content.seeds.find(ring.seed);
      // Peels count as edible along with seeds; only obstacles are left out.
      if (seed != content.seeds.end() && seed->second.kind != SeedKind::Obstacle) {
        edible += ring.count;
      }
    }
    for (int k = 0; k < part.length; ++k) {
      // Taken before the length grows, so it marks the front edge of the last slice with something
      // to eat, measured from the cob's front.
      if (edible > 0) m.lastEdible = m.length;
      m.edibleSeeds += edible;
      m.length += slice->second.length;
    }
  }
  return m;
}

// Only reads the content and adds problems, so it can run on any filled GameContent. An empty
// reference is mostly skipped, either because it is a legal choice (a silent seed, a slice without
// data, a plain rectangle) or because the member was read as a required one.
void checkContent(const GameContent& c, ContentProblems& problems) {
  for (const auto& [name, seed] : c.seeds) {
    const std::string path = "seeds." + name;
    if (!seed.data.empty() && !c.seedData.contains(seed.data)) {
      problems.add("seeds.json", path + ".data", "names a missing seedData '" + seed.data + "'");
    }
    if (!seed.sound.empty() && !c.sounds.contains(seed.sound)) {
      problems.add("seeds.json", path + ".sound", "names a missing sound '" + seed.sound + "'");
    }
  }
  for (const auto& [name, slice] : c.slices) {
    const std::string path = "slices." + name;
    if (!slice.data.empty() && !c.sliceData.contains(slice.data)) {
      problems.add("seeds.json", path + ".data", "names a missing sliceData '" + slice.data + "'");
    }
    for (size_t i = 0; i < slice.rings.size(); ++i) {
      const std::string& seed = slice.rings[i].seed;
      if (!seed.empty() && !c.seeds.contains(seed)) {
        problems.add("seeds.json", path + ".rings[" + std::to_string(i) + "].seed",
                     "names a missing seed template '" + seed + "'");
      }
    }
  }
  for (const auto& [name, cob] : c.cobs) {
    const std::string path = "cobs." + name;
    // A cob with an unknown slice is not measured. Its length and seed count would come out too
    // small and lead to further problems that vanish once the name is corrected.
    bool complete = true;
    for (size_t i = 0; i < cob.slices.size(); ++i) {
      const std::string& slice = cob.slices[i].slice;
      if (!slice.empty() && !c.slices.contains(slice)) {
        problems.add("cobs.json", path + ".slices[" + std::to_string(i) + "].slice",
                     "names a missing slice template '" + slice + "'");
        complete = false;
      }
    }
    if (!complete) continue;
    const CobMeasure m = measureCob(c, cob);
    // The small tolerance absorbs rounding in the summed lengths: fifteen slices of 0.2 should
    // just fit a core of 3.0, even if the float sum lands slightly above it.
    if (m.length > c.placement.coreLength + 1e-4f) {
      problems.add("cobs.json", path + ".slices",
                   "the slices are " + std::to_string(m.length) + " long, more than the core's " +
                       std::to_string(c.placement.coreLength) +
                       " (scene.json cobPlacement.coreLength)");
    }
    if (m.edibleSeeds == 0) {
      problems.add("cobs.json", path, "has no seeds to eat, so its seedCount can never be reached");
      // Without an edible slice lastEdible marks nothing, so the travel test below would have no
      // meaning.
      continue;
    }
    // The cob stops at its end position; the last edible slice must get to
    // the teeth before that, or eating can never finish the cob.
    const float travel = c.placement.lead + m.length + cob.overrun;
    // With lead 0.25, length 2.0 and the last edible slice starting at 1.8, the teeth need a
    // travel of 2.05. An overrun of -0.1 gives 2.15 and passes, while -0.3 gives 1.95 and is
    // reported.
    if (travel < c.placement.lead + m.lastEdible + 1e-4f) {
      problems.add("cobs.json", path + ".overrun",
                   "the cob stops before its last seeds reach the teeth, so its seedCount of " +
                       std::to_string(m.edibleSeeds) + " can never be reached");
    }
  }
  if (c.levels.empty()) problems.add("levels.json", "levels", "holds no level");
  const int capacity = c.ui.cornIndicator.poolCapacity;
  for (size_t i = 0; i < c.levels.size(); ++i) {
    const std::string path = "levels[" + std::to_string(i) + "]";
    const LevelDef& level = c.levels[i];
    if (level.cobs.empty())
      problems.add("levels.json", path + ".cobs", "a level needs at least one cob");
    // The size is cast because the capacity is a signed int, and comparing the two directly would
    // mix signed and unsigned values.
    if (static_cast<int>(level.cobs.size()) > capacity) {
      problems.add("levels.json", path + ".cobs",
                   std::to_string(level.cobs.size()) +
                       " cobs do not fit the level indicator's poolCapacity of " +
                       std::to_string(capacity) + " (ui.json cornIndicator.poolCapacity)");
    }
    for (size_t k = 0; k < level.cobs.size(); ++k) {
      // There is no exception for an empty name here, so an empty string in the list is reported
      // as a missing template.
      if (!c.cobs.contains(level.cobs[k])) {
        problems.add("levels.json", path + ".cobs[" + std::to_string(k) + "]",
                     "names a missing cob template '" + level.cobs[k] + "'");
      }
    }
  }
  for (size_t i = 0; i < c.character.hitEffects.size(); ++i) {
    if (!c.effects.particles.contains(c.character.hitEffects[i])) {
      problems.add("scene.json", "character.hitEffects[" + std::to_string(i) + "]",
                   "names a missing particle effect '" + c.character.hitEffects[i] + "'");
    }
  }
  // Interface: sprites and tweens named by elements and the indicator.
  for (const auto& [window, def] : c.ui.windows) {
    eachElement(
        def.elements, "windows." + window + ".elements",
        [&](const ElementDef& e, const std::string& path) {
          if (e.image && !e.image->sprite.empty() && !c.ui.sprites.contains(e.image->sprite)) {
            problems.add("ui.json", path + ".image.sprite",
                         "names a missing sprite '" + e.image->sprite + "'");
          }
          if (!e.tween.empty() && !c.ui.tweens.contains(e.tween)) {
            problems.add("ui.json", path + ".tween", "names a missing tween '" + e.tween + "'");
          }
        });
  }
  // The scene finds elements by name within their window, so a second
  // element of the same name would silently take the first one's place.
  for (const auto& [window, def] : c.ui.windows) {
    // Built anew for each window, so two windows may use the same element name. Children count as
    // well, since the walk covers the whole tree.
    std::map<std::string, std::string> first;
    eachElement(def.elements, "windows." + window + ".elements",
                [&](const ElementDef& e, const std::string& path) {
                  // emplace leaves an existing entry untouched, so with three elements of one name
                  // the second and the third both point to the first.
                  auto [it, isNew] = first.emplace(e.name, path);
                  if (!isNew) {
                    problems.add("ui.json", path + ".name",
                                 "'" + e.name + "' is already the name of " + it->second);
                  }
                });
  }
  for (const auto& [window, names] : requiredElements()) {
    // A window that is absent altogether leaves the set empty, so each name it should hold is
    // reported and no separate test for the window is needed.
    auto def = c.ui.windows.find(window);
    std::set<std::string> present;
    if (def != c.ui.windows.end()) {
      eachElement(def->second.elements, "",
                  [&](const ElementDef& e, const std::string&) { present.insert(e.name); });
    }
    for (const std::string& name : names) {
      if (!present.contains(name)) {
        problems.add("ui.json", "windows." + window + ".elements",
                     "has no element named '" + name + "', which the game needs");
      }
    }
  }
  const CornIndicatorDef& ind = c.ui.cornIndicator;
  // Pairs the member's name with a pointer to its value, so both sprites share one test and the
  // problem line still names the right member.
  for (const auto& [key, sprite] : {std::pair{"regularSprite", &ind.regularSprite},
                                    std::pair{"gatheredSprite", &ind.gatheredSprite}}) {
    if (!sprite->empty() && !c.ui.sprites.contains(*sprite)) {
      problems.add("ui.json", std::string("cornIndicator.") + key,
                   "names a missing sprite '" + *sprite + "'");
    }
  }
}

// Returns true only if this call added no problem; lines already in `problems` do not count
// against it. On false the content may be partly filled. Levels, blend shapes and animation states
// are appended, so loading twice into the same object would double them: pass a fresh one.
bool loadContent(const std::string& folder, GameContent& content, ContentProblems& problems) {
  const size_t before = problems.size();
  // Members start from what `content` holds: a fresh GameContent has the defaults.
  content.folder = folder;
  std::error_code ec;
  // Leaving at once gives a single line about the folder instead of one for each required file in
  // it. The error_code form reports a failed lookup through ec and does not throw.
  if (!std::filesystem::is_directory(folder, ec)) {
    problems.add(
        folder, "",
        ec ? "is not a content folder: " + ec.message() : std::string("is not a content folder"));
    return false;
  }
  // One row of the load table: the file's name, the reader that takes its document, and whether
  // the folder may do without it.
  struct File {
    const char* name;
    void (*read)(const json&, GameContent&, ContentProblems&);
    bool optional = false;
  };
  bool unreadable = false;
  // Sounds first: seeds name them, and their files are checked beside them.
  for (const File& f : {File{"sounds.json", readSounds}, File{"seeds.json", readSeeds},
                        File{"cobs.json", readCobs}, File{"levels.json", readLevels},
                        File{"scene.json", readScene}, File{"effects.json", readEffects},
                        File{"ui.json", readUi}, File{"analytics.json", readAnalytics, true}}) {
    // A folder without an optional file keeps the defaults; one that is
    // there but unreadable (a dangling link or a loop included) is still a
    // fault.
    std::error_code ignored;
    // symlink_status looks at the link itself and not at its target, so a dangling link does not
    // count as absent and goes on to parseFile, which reports it.
    if (f.optional &&
        std::filesystem::symlink_status(std::filesystem::path(folder) / f.name, ignored).type() ==
            std::filesystem::file_type::not_found) {
      continue;
    }
    json doc;
    if (parseFile(folder, f.name, doc, problems)) {
      f.read(doc, content, problems);
    } else {
      // Loading goes on after a failed file so that problems in the other files show up in the
      // same run. Only failed parsing sets this flag; a file with bad members still takes part in
      // the checks across files.
      unreadable = true;
    }
  }
  // Checks across files would only repeat that a file is missing.
  if (!unreadable) checkContent(content, problems);
  return problems.size() == before;
}

}  // namespace Game
