// Box2D bodies in pixels, and the list of touching pairs read after every step.
#include "engine/physics.h"

#include <box2d/box2d.h>

#include <cassert>

#include "engine/instance.h"
#include "engine/room.h"

namespace engine {

namespace {
b2Vec2 to_metres(double x, double y) {
    return {static_cast<float>(x / pixels_per_metre), static_cast<float>(y / pixels_per_metre)};
}
b2Vec2 b2(Vec2 v) { return {static_cast<float>(v.x), static_cast<float>(v.y)}; }

// Box2D keeps a skin of b2_polygonRadius around every polygon. A piece made to fill its cell would
// then be a little larger than the cell and, between a floor and a ceiling, wedged: pressed from
// both sides, it never settles and never sleeps, and the world's time-of-impact pass works on it
// every frame. So each corner moves in along both its edges by that skin (for a convex polygon,
// wound either way), and the fixture with its skin is the polygon the game gave.
void inset_by_skin(b2Vec2* pts, int n) {
    b2Vec2 centre(0, 0);
    for (int i = 0; i < n; ++i) centre += pts[i];
    centre *= 1.0f / static_cast<float>(n);
    b2Vec2 out[b2_maxPolygonVertices];
    for (int i = 0; i < n; ++i) {
        const b2Vec2 prev = pts[(i + n - 1) % n], cur = pts[i], next = pts[(i + 1) % n];
        // inward normals of the two edges at this corner
        auto inward = [&](b2Vec2 a, b2Vec2 b) {
            b2Vec2 e = b - a;
            b2Vec2 nrm(-e.y, e.x);
            nrm.Normalize();
            if (b2Dot(nrm, centre - a) < 0) nrm = -nrm;
            return nrm;
        };
        const b2Vec2 n1 = inward(prev, cur), n2 = inward(cur, next);
        const float k = 1 + b2Dot(n1, n2);
        out[i] = k > 0.1f ? cur + (b2_polygonRadius / k) * (n1 + n2) : cur;
    }
    for (int i = 0; i < n; ++i) pts[i] = out[i];
}

// A body at rest is asleep, and the world tests a sleeping body against nothing new: a piece made
// or moved over it would never touch it. So the body itself and every moving body its fixtures'
// boxes meet are woken.
void wake_around(b2Body* body) {
    if (body->GetType() == b2_dynamicBody) body->SetAwake(true);
    struct Wake final : b2QueryCallback {
        b2Body* self = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            b2Body* other = f->GetBody();
            if (other != self && other->GetType() == b2_dynamicBody && !other->IsAwake()) other->SetAwake(true);
            return true;
        }
    } wake;
    wake.self = body;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
        body->GetWorld()->QueryAABB(&wake, box);
    }
}
}  // namespace

Vec2 Body::position() const {
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

double Body::angle() const { return body_->GetAngle(); }

Vec2 Body::velocity() const {
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Body::set_velocity(Vec2 v) {
    // Box2D wakes a body given any speed but none, even the one it has: a fighter at rest, whose speed
    // the game clamps every frame, would never sleep for the hair of speed the solver leaves it.
    if (!(b2(v) == body_->GetLinearVelocity())) body_->SetLinearVelocity(b2(v));
}
double Body::angular_velocity() const { return body_->GetAngularVelocity(); }
void Body::set_angular_velocity(double w) { body_->SetAngularVelocity(static_cast<float>(w)); }
void Body::apply_force(Vec2 force, Vec2 at) { body_->ApplyForce(b2(force), b2(at), true); }
void Body::apply_impulse(Vec2 impulse, Vec2 at) { body_->ApplyLinearImpulse(b2(impulse), b2(at), true); }
namespace {
/// Every fixture of the body is a disc about its origin: turning the body in place moves nothing.
bool round_about_origin(const b2Body* body) {
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        if (f->GetType() != b2Shape::e_circle) return false;
        if (!(static_cast<const b2CircleShape*>(f->GetShape())->m_p == b2Vec2(0, 0))) return false;
    }
    return true;
}
}  // namespace

void Body::set_transform(Vec2 metres, double radians) {
    const b2Vec2 to = b2(metres);
    // A disc turned where it is covers what it covered: nothing new can touch it, so neither it nor
    // what rests by it needs waking (a spinning piece of debris woke the whole burst around it every
    // frame, and a turning saw every fighter by it).
    const bool in_place = to == body_->GetPosition() && round_about_origin(body_);
    body_->SetTransform(to, static_cast<float>(radians));
    if (!in_place) wake_around(body_);
}
void Body::disable() { body_->SetEnabled(false); }

BodySpec BodySpec::box(double left, double top, double right, double bottom) {
    BodySpec s;
    s.points = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    return s;
}

Physics::Physics() : world_(std::make_unique<b2World>(b2Vec2(0.0f, static_cast<float>(world_gravity)))) {}

Physics::~Physics() = default;

Body Physics::create_body(Instance& inst, const BodySpec& spec) {
    b2BodyDef def;
    def.type = spec.density > 0 ? b2_dynamicBody : b2_staticBody;
    def.position = to_metres(inst.x, inst.y);
    def.angle = static_cast<float>(-degtorad(inst.image_angle));
    def.linearDamping = static_cast<float>(spec.linear_damping);
    def.angularDamping = static_cast<float>(spec.angular_damping);
    def.fixedRotation = spec.fixed_rotation;
    def.bullet = spec.bullet;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&inst);
    b2Body* body = world_->CreateBody(&def);

    b2PolygonShape poly;
    b2CircleShape circle;
    b2FixtureDef fix;
    if (spec.type == BodySpec::Type::circle) {
        circle.m_radius = static_cast<float>(spec.radius / pixels_per_metre);
        fix.shape = &circle;
    } else {
        assert(spec.points.size() >= 3 && spec.points.size() <= b2_maxPolygonVertices);
        b2Vec2 pts[b2_maxPolygonVertices];
        int n = 0;
        for (const Vec2& p : spec.points) pts[n++] = to_metres(p.x, p.y);
        inset_by_skin(pts, n);
        poly.Set(pts, n);
        fix.shape = &poly;
    }
    fix.density = static_cast<float>(spec.density);
    fix.friction = static_cast<float>(spec.friction);
    fix.restitution = static_cast<float>(spec.restitution);
    fix.restitutionThreshold = static_cast<float>(restitution_threshold);
    fix.isSensor = spec.sensor;
    fix.filter.groupIndex = static_cast<int16>(spec.group);
    fix.filter.categoryBits = spec.category;
    fix.filter.maskBits = spec.mask;
    body->CreateFixture(&fix);
    if (spec.mass > 0 && def.type == b2_dynamicBody) {
        b2MassData md;
        body->GetMassData(&md);
        md.I *= static_cast<float>(spec.mass) / md.mass;
        md.mass = static_cast<float>(spec.mass);
        body->SetMassData(&md);
    }
    wake_around(body);
    if (inst.room) inst.room->body_made(inst);
    return Body(body, def.type == b2_staticBody);
}

void Physics::destroy_body(Body& body) {
    if (body.body_) world_->DestroyBody(body.body_);
    body = Body();
}

void Physics::query(const Rect& area, std::vector<Instance*>& out) {
    struct Gather final : b2QueryCallback {
        std::vector<Instance*>* out = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            auto* i = reinterpret_cast<Instance*>(f->GetBody()->GetUserData().pointer);
            if (i) out->push_back(i);
            return true;
        }
    } gather;
    out.clear();
    gather.out = &out;
    b2AABB box;
    box.lowerBound = to_metres(area.left, area.top);
    box.upperBound = to_metres(area.right, area.bottom);
    world_->QueryAABB(&gather, box);
}

void Physics::step() {
    world_->Step(static_cast<float>(1.0 / frames_per_second), 8, 3);
    // Box2D finds the pairs that came to overlap at the end of a step and tests them at the start of the next: they
    // are tested now, so that two bodies touch in the frame they meet, as the game's contacts expect. This is all a
    // step of no time would do, without its pass over every body to clear forces the step has cleared already.
    const_cast<b2ContactManager&>(world_->GetContactManager()).Collide();
    touching_.clear();
    for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) {
        if (!c->IsEnabled()) continue;
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        // A sensor touches what it overlaps now, after the step: Box2D would only find it at the
        // start of the next one, after the next frame's updates (a bullet that has just flown into
        // a block would be gone by then, taken by its own test before the block felt it).
        bool touching = fa->IsSensor() || fb->IsSensor()
                            ? b2TestOverlap(fa->GetShape(), c->GetChildIndexA(), fb->GetShape(), c->GetChildIndexB(),
                                            fa->GetBody()->GetTransform(), fb->GetBody()->GetTransform())
                            : c->IsTouching();
        if (!touching) continue;
        auto* a = reinterpret_cast<Instance*>(c->GetFixtureA()->GetBody()->GetUserData().pointer);
        auto* b = reinterpret_cast<Instance*>(c->GetFixtureB()->GetBody()->GetUserData().pointer);
        if (a && b && a != b && (a->takes_contacts() || b->takes_contacts())) touching_.emplace_back(a, b);
    }
}

}  // namespace engine

// Box2D times each step, island and time-of-impact pass for its profile (`b2World::GetProfile`), which
// nothing here reads, and has no switch to stop it: a frame spent about a tenth of its time reading
// the clock. The library calls its timer through its procedure linkage table, so these definitions
// take the place of its own in every program that links the engine, and the profile reads zero.
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0; }
