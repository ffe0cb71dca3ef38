// The service when its store fails: refusals the game understands, health that tells, and recovery.
#include <gtest/gtest.h>

#include <atomic>

#include "level_service.h"
#include "server_fixtures.h"
#include "storage_sqlite.h"

using namespace level_server;
using server_test::capital_os;

namespace {

// A real store whose writes and reads can be made to fail.
class FlakyStorage : public Storage {
public:
    explicit FlakyStorage(const std::string& path) : real_(path) {}
    std::vector<WriteResult> commit(std::span<const WriteOp> batch) override {
        if (fail) throw StorageError("database test.db: disk I/O error");
        return real_.commit(batch);
    }
    std::optional<std::string> level_text(std::int64_t id) override {
        if (fail) throw StorageError("database test.db: disk I/O error");
        return real_.level_text(id);
    }
    void for_each_summary(const std::function<void(const LevelSummary&)>& visit) override { real_.for_each_summary(visit); }
    std::atomic<bool> fail{false};

private:
    SqliteStorage real_;
};

const std::string upload_body = "nombre=Solid&fondo=1&puntuacion=0&jugado=1&datos=" + server_test::level_text();

TEST(LevelService, AFailingStoreIsReportedAndNothingIsAcknowledged) {
    server_test::TempDir dir;
    FlakyStorage storage(dir.file("levels.db"));
    LevelService service(storage, ServiceOptions{RateLimit{}, RateLimit{}, 100, {}, 0});
    ASSERT_EQ(service.post("/korbo_enviar_nivel.php", upload_body, "10.0.0.1")->body, "OK 1");
    EXPECT_EQ(service.health().status, 200);

    storage.fail = true;
    Reply upload = *service.post("/korbo_enviar_nivel.php", upload_body, "10.0.0.1");
    EXPECT_EQ(upload.status, 503);
    EXPECT_EQ(capital_os(upload.body), 4) << upload.body;
    EXPECT_EQ(service.post("/korbo_enviar_jugado.php", "id=1", "10.0.0.1")->status, 503);
    EXPECT_EQ(service.post("/korbo_enviar_puntuacion.php", "id=1&puntuacion=5", "10.0.0.1")->status, 503);
    Reply download = *service.post("/korbo_recibir_datos.php", "id=1", "10.0.0.1");
    EXPECT_EQ(download.status, 503);
    EXPECT_EQ(download.body.rfind("??", 0), 0u) << download.body;
    Reply health = service.health();
    EXPECT_EQ(health.status, 503);
    EXPECT_NE(health.body.find("disk I/O error"), std::string::npos) << health.body;
    // Lists still come from memory, and show none of the failed writes.
    EXPECT_EQ(service.post("/korbo_recibir_niveles_nuevos.php", "cantidad=8&pagina=1", "10.0.0.1")->body, "1.1,0:1_Solid;");

    storage.fail = false;
    EXPECT_EQ(service.post("/korbo_enviar_jugado.php", "id=1", "10.0.0.1")->status, 200);
    EXPECT_EQ(service.health().status, 200);
    EXPECT_EQ(service.post("/korbo_enviar_nivel.php", upload_body, "10.0.0.1")->body, "OK 2");
    EXPECT_EQ(service.post("/korbo_recibir_niveles_nuevos.php", "cantidad=8&pagina=1", "10.0.0.1")->body,
              "2.1,0:1_Solid;1.1,0:2_Solid;");
}

TEST(LevelService, UnknownPathsAreLeftToTheCaller) {
    server_test::TempDir dir;
    SqliteStorage storage(dir.file("levels.db"));
    LevelService service(storage);
    EXPECT_FALSE(service.post("/index.php", "id=1", "10.0.0.1").has_value());
    EXPECT_FALSE(service.post("/korbo_enviar_jugado.php/x", "%zz", "10.0.0.1").has_value());
}

}  // namespace
