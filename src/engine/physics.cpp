// Box2D bodies in pixels, and the list of touching pairs read after every step.
#include "engine/physics.h"

#include <cassert>

#include "engine/instance.h"

namespace engine {

namespace {
b2Vec2 to_metres(double x, double y) {
    return {static_cast<float>(x / pixels_per_metre), static_cast<float>(y / pixels_per_metre)};
}
}  // namespace

BodySpec BodySpec::box(double left, double top, double right, double bottom) {
    BodySpec s;
    s.points = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    return s;
}

Physics::Physics() : world_(b2Vec2(0.0f, static_cast<float>(world_gravity))) {}

b2Body* Physics::create_body(Instance& inst, const BodySpec& spec) {
    b2BodyDef def;
    def.type = spec.density > 0 ? b2_dynamicBody : b2_staticBody;
    def.position = to_metres(inst.x, inst.y);
    def.angle = static_cast<float>(-degtorad(inst.image_angle));
    def.linearDamping = static_cast<float>(spec.linear_damping);
    def.angularDamping = static_cast<float>(spec.angular_damping);
    def.fixedRotation = spec.fixed_rotation;
    def.bullet = spec.bullet;
    def.allowSleep = spec.may_sleep;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&inst);
    b2Body* body = world_.CreateBody(&def);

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
        poly.Set(pts, n);
        fix.shape = &poly;
    }
    fix.density = static_cast<float>(spec.density);
    fix.friction = static_cast<float>(spec.friction);
    fix.restitution = static_cast<float>(spec.restitution);
    fix.isSensor = spec.sensor;
    fix.filter.groupIndex = static_cast<int16>(spec.group);
    body->CreateFixture(&fix);
    if (spec.mass > 0 && def.type == b2_dynamicBody) {
        b2MassData md;
        body->GetMassData(&md);
        md.I *= static_cast<float>(spec.mass) / md.mass;
        md.mass = static_cast<float>(spec.mass);
        body->SetMassData(&md);
    }
    return body;
}

void Physics::destroy_body(b2Body* body) {
    if (body) world_.DestroyBody(body);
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
    world_.QueryAABB(&gather, box);
}

void Physics::step() {
    world_.Step(static_cast<float>(1.0 / frames_per_second), 8, 3);
    touching_.clear();
    for (b2Contact* c = world_.GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        auto* a = reinterpret_cast<Instance*>(c->GetFixtureA()->GetBody()->GetUserData().pointer);
        auto* b = reinterpret_cast<Instance*>(c->GetFixtureB()->GetBody()->GetUserData().pointer);
        if (a && b && a != b) touching_.emplace_back(a, b);
    }
}

}  // namespace engine
