/*
 * Tests program_registry, which lists programs built through ShaderProgram::build and
 * ComputeParticleSystem::create and can rebuild them from their source files. Each test writes
 * GLSL into a temporary directory, builds, finds the entry that points at the object's program,
 * edits the source and calls rebuild. The first test checks that a good edit gives a new GL name
 * and a bad one keeps the old name, with a message naming the file and the error. The second
 * checks what rebuilds delete, with the old program current and not. Both need a GL context and
 * call enable before building.
 */
#include "gpu/program_registry.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "gpu/compute_particle_system.h"
#include "gpu/shader_program.h"
#include "support/gl_context.h"
#include "support/temp_dir.h"

namespace {

// Binary mode, so the file holds exactly the given text.
void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

const char* const kVertex = "#version 120\nvoid main() { gl_Position = ftransform(); }\n";
// Only the colour differs, so each write gives a new source that still compiles.
std::string fragment(const char* colour) {
    return std::string("#version 120\nvoid main() { gl_FragColor = vec4(") + colour + "); }\n";
}
const char* const kCompute = "#version 430\nlayout(local_size_x = 16, local_size_y = 16) in;\nvoid main() {}\n";

// A program built through the kit is listed; an edit that compiles replaces it, a broken edit
// keeps the old one and gives the compiler's message.
TEST(ProgramRegistryGl, RebuildTakesAGoodEditAndKeepsTheOldProgramOnABadOne) {
    REQUIRE_GL_CONTEXT();
    program_registry::enable();
    testsupport::TempDir dir;
    const std::string v = dir.file("v_t.cpp");
    const std::string f = dir.file("f_t.cpp");
    write(v, kVertex);
    write(f, fragment("1.0, 0.0, 0.0, 1.0"));
    ShaderProgram program;
    testing::internal::CaptureStdout();
    program.build(v, f);
    testing::internal::GetCapturedStdout();
    // Entries are matched by the address of the object, not by GL name, so the same entry still
    // finds the program after a rebuild changes its name.
    const program_registry::Entry* entry = nullptr;
    for (const program_registry::Entry& e : program_registry::entries())
        if (e.program == &program) entry = &e;
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->sources, (std::vector<std::string>{v, f}));

    const GLuint first = program.program;
    write(f, fragment("0.0, 1.0, 0.0, 1.0"));
    std::string message;
    ASSERT_TRUE(program_registry::rebuild(*entry, message)) << message;
    EXPECT_NE(program.program, first);
    // A new name alone is not enough; the program under it must also have linked.
    GLint linked = 0;
    glGetProgramiv(program.program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);

    const GLuint good = program.program;
    // nonsense is an undeclared identifier, so the compile fails, and the message must carry both
    // the path and the offending word.
    write(f, "#version 120\nvoid main() { gl_FragColor = nonsense; }\n");
    EXPECT_FALSE(program_registry::rebuild(*entry, message));
    EXPECT_EQ(program.program, good);
    EXPECT_NE(message.find(f), std::string::npos) << message;
    EXPECT_NE(message.find("nonsense"), std::string::npos) << message;

    // A compute system's program field is rebuilt in place too.
    const std::string c = dir.file("ComputeShader1.cpp");
    write(c, kCompute);
    ComputeParticleSystem system;
    system.width = system.height = 16;
    testing::internal::CaptureStdout();
    system.create(c);
    testing::internal::GetCapturedStdout();
    const program_registry::Entry* computeEntry = nullptr;
    for (const program_registry::Entry& e : program_registry::entries())
        if (e.computeProgram == &system.program) computeEntry = &e;
    ASSERT_NE(computeEntry, nullptr);
    const GLuint before = system.program;
    ASSERT_TRUE(program_registry::rebuild(*computeEntry, message)) << message;
    EXPECT_NE(system.program, before);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Returns the shader objects attached to the program, at most eight; count says how many were
// filled in.
std::vector<GLuint> stagesOf(GLuint program) {
    GLuint attached[8] = {};
    GLsizei count = 0;
    glGetAttachedShaders(program, 8, &count, attached);
    return std::vector<GLuint>(attached, attached + count);
}

// A rebuild that replaces a program deletes the old program and its shader objects (a program
// current at the time once it is no longer in use); a compute program's new stage, which
// nothing else names, goes with its program.
TEST(ProgramRegistryGl, RebuildDeletesWhatItReplaces) {
    REQUIRE_GL_CONTEXT();
    program_registry::enable();
    testsupport::TempDir dir;
    const std::string v = dir.file("v_d.cpp");
    const std::string f = dir.file("f_d.cpp");
    const std::string c = dir.file("ComputeShader1.cpp");
    write(v, kVertex);
    write(f, fragment("1.0, 1.0, 0.0, 1.0"));
    write(c, kCompute);
    struct Case {
        bool compute;
        bool current;  // the old program is in use while it is replaced
    };
    // Every pairing of a graphics or compute program with the old program in use or not.
    const Case cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "compute " << k.compute << ", current " << k.current);
        ShaderProgram program;
        ComputeParticleSystem system;
        system.width = system.height = 16;
        testing::internal::CaptureStdout();
        if (k.compute) {
            system.create(c);
        } else {
            program.build(v, f);
        }
        testing::internal::GetCapturedStdout();
        const program_registry::Entry* entry = nullptr;
        for (const program_registry::Entry& e : program_registry::entries())
            if (k.compute ? e.computeProgram == &system.program : e.program == &program) entry = &e;
        ASSERT_NE(entry, nullptr);
        // A reference, so after each rebuild it reads the field's new name.
        const GLuint& field = k.compute ? system.program : program.program;

        // Two rounds, so that a program made by a rebuild is itself replaced and deleted the same
        // way.
        for (int round = 0; round < 2; ++round) {
            const GLuint old = field;
            const std::vector<GLuint> oldStages = stagesOf(old);
            ASSERT_EQ(oldStages.size(), k.compute ? 1u : 2u);
            if (k.current) glUseProgram(old);
            std::string message;
            ASSERT_TRUE(program_registry::rebuild(*entry, message)) << message;
            ASSERT_NE(field, old);
            // GL keeps a deleted program that is still current: it is only flagged for deletion,
            // and unbinding it with glUseProgram(0) removes it before glIsProgram is checked.
            if (k.current) {
                GLint flagged = GL_FALSE;
                glGetProgramiv(old, GL_DELETE_STATUS, &flagged);
                EXPECT_EQ(flagged, GL_TRUE) << "round " << round;
                glUseProgram(0);
            }
            EXPECT_EQ(glIsProgram(old), GL_FALSE) << "round " << round;
            for (GLuint s : oldStages) EXPECT_EQ(glIsShader(s), GL_FALSE) << "round " << round << ", stage " << s;
            // New compute stages are flagged for deletion, so they go when their program does;
            // graphics stages stay unflagged and are checked below to still exist as vertexShader
            // and fragmentShader.
            for (GLuint s : stagesOf(field)) {
                GLint flagged = GL_FALSE;
                glGetShaderiv(s, GL_DELETE_STATUS, &flagged);
                EXPECT_EQ(flagged, k.compute ? GL_TRUE : GL_FALSE) << "round " << round << ", new stage " << s;
            }
        }
        if (!k.compute) {
            EXPECT_EQ(stagesOf(program.program).size(), 2u);
            EXPECT_EQ(glIsShader(program.vertexShader), GL_TRUE);
            EXPECT_EQ(glIsShader(program.fragmentShader), GL_TRUE);
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

}  // namespace
