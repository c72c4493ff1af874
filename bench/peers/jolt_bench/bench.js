// The PhysicsBench scene on Jolt Physics' WebAssembly build (single-threaded,
// its default solver settings): a closed oval of 616 static wall boxes (2 m
// chords: 60 straight, 94 turning by 180/94 degrees after each, twice), 30
// trigger boxes (sensors), a plane as the rail bed, and a locomotive with four
// coaches, each a box body on four cylinder wheels on hinges, the coaches joined
// by ball joints; the locomotive's wheels are driven by 600 N·m each. It runs
// 3000 steps of 0.02 s, one collision step each, then prints the same figures
// as the game's `--stats` line and the Godot peer (game seconds per wall second
// of stepping, distance, trigger entries, the locomotive's largest distance
// from the centre line and its smallest up component).
//
// Friction: Jolt combines two bodies' frictions by their geometric mean, the
// game (and Bullet) by their product. The frictions below are chosen so that
// the mean gives the product of the game's values: wheel–bed 0.9 × 0.9, wheel–
// wall 0.9 × 0.05.
import initJolt from './node_modules/jolt-physics/dist/jolt-physics.wasm.js';

const CHORD = 2.0;
const STRAIGHT_CHORDS = 60;
const CURVE_CHORDS = 94;
const TRIGGERS = 30;
const CARS = 5;
const TRAIN_START_Z = 20.0;
const DRIVE_TORQUE = 600.0;
const STEPS = 3000;
const DT = 0.02;
const DAMPING = 0.1;

const WHEEL_FRICTION = 0.9;
const BED_FRICTION = (0.9 * 0.9) ** 2 / WHEEL_FRICTION;      // mean with a wheel: 0.81
const WALL_FRICTION = (0.9 * 0.05) ** 2 / WHEEL_FRICTION;   // mean with a wheel: 0.045
const CAR_FRICTION = 0.6;

const LAYER_STATIC = 0;
const LAYER_MOVING = 1;

const forward = (h) => [Math.sin(h), 0, Math.cos(h)];
const right = (h) => [Math.cos(h), 0, -Math.sin(h)];

function oval() {
  const chords = [];
  let p = [0, 0, 0];
  let heading = 0;
  const turn = Math.PI / CURVE_CHORDS;
  for (const [count, step] of [[STRAIGHT_CHORDS, 0], [CURVE_CHORDS, turn], [STRAIGHT_CHORDS, 0], [CURVE_CHORDS, turn]]) {
    for (let i = 0; i < count; i++) {
      chords.push({ start: p, heading });
      const f = forward(heading);
      p = [p[0] + f[0] * CHORD, 0, p[2] + f[2] * CHORD];
      heading += step;
    }
  }
  return chords;
}

/// Horizontal distance from (x, z) to the centre line, searching the chords
/// next to the one found last time.
function offsetFinder(chords) {
  let nearest = Math.floor(TRAIN_START_Z / CHORD);
  return (x, z) => {
    let best = Infinity;
    let bestIndex = nearest;
    for (let k = -3; k <= 3; k++) {
      const i = (nearest + k + chords.length) % chords.length;
      const c = chords[i];
      const dx = x - c.start[0];
      const dz = z - c.start[2];
      const f = forward(c.heading);
      const t = Math.min(Math.max(dx * f[0] + dz * f[2], 0), CHORD);
      const off = Math.hypot(dx - f[0] * t, dz - f[2] * t);
      if (off < best) { best = off; bestIndex = i; }
    }
    nearest = bestIndex;
    return best;
  };
}

async function run() {
  const Jolt = await initJolt();
  const settings = new Jolt.JoltSettings();
  const pairs = new Jolt.ObjectLayerPairFilterTable(2);
  pairs.EnableCollision(LAYER_STATIC, LAYER_MOVING);
  pairs.EnableCollision(LAYER_MOVING, LAYER_MOVING);
  const layers = new Jolt.BroadPhaseLayerInterfaceTable(2, 2);
  layers.MapObjectToBroadPhaseLayer(LAYER_STATIC, new Jolt.BroadPhaseLayer(0));
  layers.MapObjectToBroadPhaseLayer(LAYER_MOVING, new Jolt.BroadPhaseLayer(1));
  settings.mObjectLayerPairFilter = pairs;
  settings.mBroadPhaseLayerInterface = layers;
  settings.mObjectVsBroadPhaseLayerFilter = new Jolt.ObjectVsBroadPhaseLayerFilterTable(layers, 2, pairs, 2);
  const jolt = new Jolt.JoltInterface(settings);
  const system = jolt.GetPhysicsSystem();
  const bodies = system.GetBodyInterface();
  const v3 = (x, y, z) => new Jolt.Vec3(x, y, z);
  const r3 = (x, y, z) => new Jolt.RVec3(x, y, z);
  const yaw = (h) => Jolt.Quat.prototype.sRotation(v3(0, 1, 0), h);

  function add(shape, position, rotation, motion, layer, setup) {
    const s = new Jolt.BodyCreationSettings(shape, position, rotation, motion, layer);
    setup(s);
    const body = bodies.CreateBody(s);
    Jolt.destroy(s);
    bodies.AddBody(body.GetID(), motion === Jolt.EMotionType_Static ? Jolt.EActivation_DontActivate
                                                                     : Jolt.EActivation_Activate);
    return body;
  }
  // A car does not collide with its own wheels (the game's and Godot's joints
  // leave the bodies they join out of each other's collisions; Jolt's need a
  // group filter for that): one group per car, the car body subgroup 0, its
  // wheels 1 to 4.
  const ownWheels = new Jolt.GroupFilterTable(5);
  for (let k = 1; k <= 4; k++) ownWheels.DisableCollision(0, k);
  const dynamic = (mass, friction, car, part) => (s) => {
    s.mCollisionGroup = new Jolt.CollisionGroup(ownWheels, car, part);
    s.mOverrideMassProperties = Jolt.EOverrideMassProperties_CalculateInertia;
    s.mMassPropertiesOverride.mMass = mass;
    s.mFriction = friction;
    s.mLinearDamping = DAMPING;
    s.mAngularDamping = DAMPING;
  };

  // The rail bed.
  add(new Jolt.PlaneShape(new Jolt.Plane(v3(0, 1, 0), 0)), r3(0, 0, 0), new Jolt.Quat(0, 0, 0, 1),
      Jolt.EMotionType_Static, LAYER_STATIC, (s) => { s.mFriction = BED_FRICTION; });

  const chords = oval();
  const wallShape = new Jolt.BoxShape(v3(0.05, 0.25, 1.025), 0.05);
  for (const c of chords) {
    const f = forward(c.heading);
    const r = right(c.heading);
    for (const side of [-1, 1]) {
      add(wallShape, r3(c.start[0] + r[0] * 0.75 * side + f[0], 0.25, c.start[2] + r[2] * 0.75 * side + f[2]),
          yaw(c.heading), Jolt.EMotionType_Static, LAYER_STATIC, (s) => { s.mFriction = WALL_FRICTION; });
    }
  }

  const triggerShape = new Jolt.BoxShape(v3(2, 2, 2), 0.05);
  for (let i = 0; i < TRIGGERS; i++) {
    const c = chords[Math.floor(i * chords.length / TRIGGERS)];
    add(triggerShape, r3(c.start[0], 1, c.start[2]), new Jolt.Quat(0, 0, 0, 1), Jolt.EMotionType_Static, LAYER_STATIC,
        (s) => { s.mIsSensor = true; });
  }

  // The train. Wheels turn about their own y axis, laid along the world's x.
  const carShape = new Jolt.BoxShape(v3(0.6, 0.3, 1.6), 0.05);
  const wheelShape = new Jolt.CylinderShape(0.1, 0.4, 0.05);
  const axleAlongX = Jolt.Quat.prototype.sRotation(v3(0, 0, 1), -Math.PI / 2);
  const driven = [];
  let locomotive = null;
  let previous = null;
  for (let c = 0; c < CARS; c++) {
    const z = TRAIN_START_Z - 4 * c;
    const car = add(carShape, r3(0, 0.9, z), new Jolt.Quat(0, 0, 0, 1), Jolt.EMotionType_Dynamic, LAYER_MOVING,
                    dynamic(c === 0 ? 800 : 400, CAR_FRICTION, c, 0));
    if (previous !== null) {
      const ball = new Jolt.PointConstraintSettings();
      ball.mPoint1 = r3(0, 0.9, z + 2);
      ball.mPoint2 = r3(0, 0.9, z + 2);
      system.AddConstraint(ball.Create(car, previous));
    }
    let part = 0;
    for (const dz of [1, -1]) {
      for (const x of [-0.55, 0.55]) {
        const wheel = add(wheelShape, r3(x, 0.4, z + dz), axleAlongX, Jolt.EMotionType_Dynamic, LAYER_MOVING,
                          dynamic(40, WHEEL_FRICTION, c, ++part));
        const hinge = new Jolt.HingeConstraintSettings();
        hinge.mPoint1 = r3(x, 0.4, z + dz);
        hinge.mPoint2 = r3(x, 0.4, z + dz);
        hinge.mHingeAxis1 = v3(1, 0, 0);
        hinge.mHingeAxis2 = v3(1, 0, 0);
        hinge.mNormalAxis1 = v3(0, 1, 0);
        hinge.mNormalAxis2 = v3(0, 1, 0);
        system.AddConstraint(hinge.Create(wheel, car));
        if (c === 0) driven.push(wheel);
      }
    }
    if (c === 0) locomotive = car;
    previous = car;
  }

  // Trigger entries: a body of the train beginning to overlap a sensor.
  let entries = 0;
  const listener = new Jolt.ContactListenerJS();
  listener.OnContactValidate = () => Jolt.ValidateResult_AcceptAllContactsForThisBodyPair;
  listener.OnContactAdded = (body1, body2) => {
    const a = Jolt.wrapPointer(body1, Jolt.Body);
    const b = Jolt.wrapPointer(body2, Jolt.Body);
    if (a.IsSensor() !== b.IsSensor()) entries++;
  };
  listener.OnContactPersisted = () => {};
  listener.OnContactRemoved = () => {};
  system.SetContactListener(listener);

  const offsetOf = offsetFinder(chords);
  const torque = v3(0, 0, 0);
  let last = locomotive.GetPosition();
  let lastX = last.GetX();
  let lastZ = last.GetZ();
  let lastY = last.GetY();
  let distance = 0;
  let offsetMax = 0;
  let upMin = 1;
  const started = performance.now();
  for (let step = 0; step < STEPS; step++) {
    const p = locomotive.GetPosition();
    const x = p.GetX();
    const y = p.GetY();
    const z = p.GetZ();
    distance += Math.hypot(x - lastX, y - lastY, z - lastZ);
    lastX = x; lastY = y; lastZ = z;
    offsetMax = Math.max(offsetMax, offsetOf(x, z));
    upMin = Math.min(upMin, locomotive.GetRotation().RotateAxisY().GetY());
    for (const w of driven) {
      const axle = w.GetRotation().RotateAxisY();
      torque.Set(axle.GetX() * DRIVE_TORQUE, axle.GetY() * DRIVE_TORQUE, axle.GetZ() * DRIVE_TORQUE);
      bodies.AddTorque(w.GetID(), torque, Jolt.EActivation_Activate);
    }
    jolt.Step(DT, 1);
  }
  const wall = (performance.now() - started) / 1000;
  const game = STEPS * DT;
  console.log(`game_seconds=${game.toFixed(3)} wall_seconds=${wall.toFixed(3)} ` +
              `game_seconds_per_wall_second=${(game / wall).toFixed(3)} bench_distance=${distance.toFixed(1)} ` +
              `bench_trigger_entries=${entries} bench_offset_max=${offsetMax.toFixed(3)} bench_up_min=${upMin.toFixed(3)}`);
}

run().catch((e) => console.log('jolt peer failed: ' + (e && e.stack ? e.stack : e)));
