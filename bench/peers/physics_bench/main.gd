# The PhysicsBench scene in Godot 3: a closed oval of 616 static wall boxes
# (2 m chords: 60 straight, 94 turning by 180/94 degrees after each, twice),
# 30 trigger boxes, and a locomotive with four coaches, each a box body on four
# cylinder wheels on hinges; the locomotive's wheels are driven by 600 N·m each.
# Runs 3000 physics steps of 0.02 s, then prints the same figures as our
# `--stats` line (with the locomotive's largest distance from the centre line
# and its smallest up component) and quits.
extends Spatial

const CHORD = 2.0
const STRAIGHT_CHORDS = 60
const CURVE_CHORDS = 94
const TRIGGERS = 30
const CARS = 5
const TRAIN_START_Z = 20.0
const DRIVE_TORQUE = 600.0
const STEPS = 3000

var chords = []          # [start: Vector3, heading: float]
var locomotive = null
var last_position = Vector3()
var distance = 0.0
var trigger_entries = 0
var steps = 0
var start_usec = 0
var nearest = 0
var offset_max = 0.0
var up_min = 1.0


class DrivenWheel:
	extends RigidBody
	var torque = 0.0
	func _integrate_forces(state):
		state.add_torque(global_transform.basis.x * torque)


func material(friction):
	var m = PhysicsMaterial.new()
	m.friction = friction
	return m


func forward(heading):
	return Vector3(sin(heading), 0.0, cos(heading))


func right(heading):
	return Vector3(cos(heading), 0.0, -sin(heading))


func build_oval():
	var p = Vector3()
	var heading = 0.0
	var turn = deg2rad(180.0 / CURVE_CHORDS)
	for part in [[STRAIGHT_CHORDS, 0.0], [CURVE_CHORDS, turn], [STRAIGHT_CHORDS, 0.0], [CURVE_CHORDS, turn]]:
		for i in range(part[0]):
			chords.append([p, heading])
			p += forward(heading) * CHORD
			heading += part[1]


func add_box_shape(body, size):
	var shape = CollisionShape.new()
	var box = BoxShape.new()
	box.extents = size * 0.5
	shape.shape = box
	body.add_child(shape)


func build_ground():
	var ground = StaticBody.new()
	ground.physics_material_override = material(0.9)
	var shape = CollisionShape.new()
	shape.shape = PlaneShape.new()
	ground.add_child(shape)
	add_child(ground)


func build_walls():
	var wall_material = material(0.05)
	for c in chords:
		for side in [-1.0, 1.0]:
			var wall = StaticBody.new()
			wall.physics_material_override = wall_material
			wall.transform = Transform(Basis(Vector3.UP, c[1]),
				c[0] + right(c[1]) * (0.75 * side) + Vector3(0, 0.25, 0) + forward(c[1]) * 1.0)
			add_box_shape(wall, Vector3(0.1, 0.5, 2.05))
			add_child(wall)


func build_triggers():
	for i in range(TRIGGERS):
		var c = chords[i * chords.size() / TRIGGERS]
		var area = Area.new()
		area.translation = c[0] + Vector3(0, 1, 0)
		add_box_shape(area, Vector3(4, 4, 4))
		area.connect("body_entered", self, "_on_trigger_entered")
		add_child(area)


func _on_trigger_entered(body):
	if body is RigidBody:
		trigger_entries += 1


func body(node, mass):
	node.mass = mass
	node.linear_damp = 0.1
	node.angular_damp = 0.1
	return node


func build_train():
	var previous = null
	for c in range(CARS):
		var z = TRAIN_START_Z - 4.0 * c
		var car = body(RigidBody.new(), 800.0 if c == 0 else 400.0)
		car.translation = Vector3(0, 0.9, z)
		add_box_shape(car, Vector3(1.2, 0.6, 3.2))
		add_child(car)
		if previous != null:
			var coupling = PinJoint.new()
			coupling.translation = Vector3(0, 0.9, z + 2.0)
			add_child(coupling)
			coupling.set_node_a(coupling.get_path_to(car))
			coupling.set_node_b(coupling.get_path_to(previous))
		for dz in [1.0, -1.0]:
			for x in [-0.55, 0.55]:
				var wheel = body(DrivenWheel.new() if c == 0 else RigidBody.new(), 40.0)
				wheel.physics_material_override = material(0.9)
				wheel.translation = Vector3(x, 0.4, z + dz)
				if c == 0:
					wheel.torque = DRIVE_TORQUE
				var shape = CollisionShape.new()
				var cylinder = CylinderShape.new()
				cylinder.radius = 0.4
				cylinder.height = 0.2
				shape.shape = cylinder
				shape.rotation = Vector3(0, 0, PI / 2)   # along the axle (x)
				wheel.add_child(shape)
				add_child(wheel)
				var hinge = HingeJoint.new()
				hinge.transform = Transform(Basis(Vector3.UP, PI / 2), wheel.translation)  # hinge axis (z) along x
				add_child(hinge)
				hinge.set_node_a(hinge.get_path_to(wheel))
				hinge.set_node_b(hinge.get_path_to(car))
		if c == 0:
			locomotive = car
		previous = car


# Horizontal distance from `p` to the centre line, searching the chords next
# to the one found last time (the locomotive moves less than a chord a step).
func offset_of(p):
	var best = INF
	var best_index = nearest
	for k in range(-3, 4):
		var i = (nearest + k + chords.size()) % chords.size()
		var c = chords[i]
		var d = Vector3(p.x - c[0].x, 0.0, p.z - c[0].z)
		var f = forward(c[1])
		var t = clamp(d.dot(f), 0.0, CHORD)
		var off = (d - f * t).length()
		if off < best:
			best = off
			best_index = i
	nearest = best_index
	return best


func _ready():
	build_oval()
	build_ground()
	build_walls()
	build_triggers()
	build_train()
	last_position = locomotive.global_transform.origin
	nearest = int(last_position.z / CHORD)   # the train stands on the first straight


func _physics_process(_delta):
	if steps == 0:
		start_usec = OS.get_ticks_usec()
	var p = locomotive.global_transform.origin
	distance += p.distance_to(last_position)
	last_position = p
	offset_max = max(offset_max, offset_of(p))
	up_min = min(up_min, locomotive.global_transform.basis.y.y)
	steps += 1
	if steps > STEPS:
		var wall = (OS.get_ticks_usec() - start_usec) / 1000000.0
		var game = STEPS * 0.02
		print("game_seconds=%.3f wall_seconds=%.3f game_seconds_per_wall_second=%.3f" % [game, wall, game / wall])
		print("bench_distance=%.1f" % distance)
		print("bench_trigger_entries=%d" % trigger_entries)
		print("bench_offset_max=%.3f" % offset_max)
		print("bench_up_min=%.3f" % up_min)
		get_tree().quit()
