// Two sessions play over DOSBox's IPX tunnel, as two machines would: one starts the server, the other
// connects to it, and each DOS program gets a node address from the tunnel.
#include <gtest/gtest.h>

#include <netdb.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "demo_copy.h"

namespace cycle {
namespace {

using test_support::ReadFile;
using test_support::RunProgram;
using test_support::TempDir;
using test_support::WriteFile;

TEST(IpxNetwork, TwoSessionsFindEachOtherThroughTheTunnel) {
  if (!HostHas("nasm") || !HostHas("dosbox")) GTEST_SKIP() << "needs nasm and dosbox";
  // DOSBox's tunnel server finds its own address through the name localhost.
  addrinfo* localhost = nullptr;
  if (getaddrinfo("localhost", nullptr, nullptr, &localhost) != 0) GTEST_SKIP() << "localhost has no address here";
  freeaddrinfo(localhost);
  TempDir temp;
  const std::string port = std::to_string(20000 + getpid() % 20000);
  for (const char* machine : {"server", "client"}) {
    fs::path c = temp / machine / "c";
    fs::create_directories(c);
    ASSERT_TRUE(test_support::AssembleDosProgram("cycle/data/ipx_address.asm", c / "IPXADDR.COM"));
    std::string tunnel = std::string(machine) == "server" ? "startserver " + port : "connect 127.0.0.1 " + port;
    WriteFile(temp / machine / "hostdos.conf",
              "[drives]\nc = c\n[machine]\nipx = yes\n[network]\nipxnet = " + tunnel + "\n[dos]\ncommand = ipxaddr\n");
  }
  auto run = [&](const char* machine) {
    return RunProgram(test_support::BinDir() / "hostdos",
                      {"run", "--headless", "--config", (temp / machine / "hostdos.conf").string()}, {}, 60);
  };
  RunResult server;
  std::thread serverRun([&] { server = run("server"); });
  fs::path serverAddress = temp / "server" / "c" / "IPXADDR.TXT";
  for (int wait = 0; wait < 200 && !fs::exists(serverAddress); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  RunResult client = run("client");
  serverRun.join();
  ASSERT_EQ(server.status, 0) << server.out << server.err;
  ASSERT_EQ(client.status, 0) << client.out << client.err;
  std::string serverNode = ReadFile(serverAddress), clientNode = ReadFile(temp / "client" / "c" / "IPXADDR.TXT");
  // The tunnel's node address is the machine's IP address and UDP port; unconnected, it is all zeros.
  EXPECT_EQ(serverNode.substr(0, 8), "7F000001") << serverNode;
  EXPECT_EQ(clientNode.substr(0, 8), "7F000001") << clientNode;
  EXPECT_NE(serverNode, clientNode);
}

}  // namespace
}  // namespace cycle
