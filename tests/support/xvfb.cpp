#include "support/xvfb.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

XvfbDisplay::XvfbDisplay(int width, int height) {
    fbdir_ = makeTempDir();
    // A display number of our own: the first whose lock file nobody holds.
    for (int n = 90 + getpid() % 400; n < 1000 && pid_ == 0; n += 7) {
        if (access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) == 0) continue;
        name_ = ":" + std::to_string(n);
        std::vector<std::string> words = {"Xvfb", name_, "-screen", "0",
                                          std::to_string(width) + "x" + std::to_string(height) + "x24",
                                          "-fbdir", fbdir_, "-nolisten", "tcp", "-noreset"};
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        const bool started = posix_spawnp(&pid, "Xvfb", &quiet, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&quiet);
        if (!started) return;
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        for (int i = 0; i < 500; ++i) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) break;  // that number was taken after all
            if (access(socket.c_str(), F_OK) == 0 && access((fbdir_ + "/Xvfb_screen0").c_str(), F_OK) == 0) {
                pid_ = pid;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (pid_ == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
}

XvfbDisplay::~XvfbDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

bool XvfbDisplay::screen(RgbImage& out) const { return readXwd(fbdir_ + "/Xvfb_screen0", out); }

RunningProgram XvfbDisplay::start(const std::string& program, std::map<std::string, std::string> env,
                                  const std::vector<std::string>& args) const {
    env["ZINDLE_HOST"] = "sdl";
    env["DISPLAY"] = name_;
    env["SDL_AUDIODRIVER"] = "dummy";
    return startProgramAt(program, env, args);
}

int XvfbDisplay::xdotool(const std::vector<std::string>& args) const {
    RunningProgram run = startProgramAt("/usr/bin/xdotool", {{"DISPLAY", name_}}, args);
    return waitForProgram(run, 30).exitCode;
}
