#!/usr/bin/python3
"""scripts/balance-dask on a scheduler and two workers on 127.0.0.1: the merged folder equals a
run of the game binary on this machine, game for game; --resume and duplicate lines. Run by CTest
with the game binary as the argument."""

import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "balance-dask")
SUSHI = None  # from the command line
BALANCE = ["--balance", "1-2", "--players", "7", "--skill", "casual", "--seed", "5", "--set", "MasterData.laneSpeed=4.5"]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class BalanceDask(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp()
        port = free_port()
        cls.address = f"tcp://127.0.0.1:{port}"
        quiet = dict(stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=cls.root)
        cls.processes = [subprocess.Popen(["/usr/bin/dask-scheduler", "--host", "127.0.0.1", "--port", str(port),
                                           "--no-dashboard"], **quiet)]
        for _ in range(2):
            cls.processes.append(subprocess.Popen(["/usr/bin/dask-worker", cls.address, "--nthreads", "1",
                                                   "--host", "127.0.0.1", "--no-dashboard", "--no-nanny"], **quiet))
        from distributed import Client
        with Client(cls.address, timeout=60) as client:
            client.wait_for_workers(2, timeout=60)
        cls.local = os.path.join(cls.root, "local")
        finished = subprocess.run([SUSHI] + BALANCE + ["--jobs", "2", "--out", cls.local], capture_output=True, text=True)
        assert finished.returncode == 0, finished.stdout + finished.stderr

    @classmethod
    def tearDownClass(cls):
        for p in reversed(cls.processes):
            p.terminate()
        for p in cls.processes:
            p.wait(timeout=30)
        shutil.rmtree(cls.root)

    def dask(self, out, *extra):
        return subprocess.run([SCRIPT, "--scheduler", self.address, "--sushi", SUSHI, "--shard-size", "3", *BALANCE,
                               "--out", out, *extra], capture_output=True, text=True)

    def read(self, folder, name="games.jsonl"):
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            return f.read()

    def test_the_cluster_run_equals_the_local_run_and_resume_finishes_it(self):
        out = os.path.join(self.root, "cluster")
        finished = self.dask(out)
        self.assertEqual(finished.returncode, 0, finished.stdout + finished.stderr)
        self.assertIn("14 of 14 games", finished.stdout)
        whole = self.read(self.local)
        self.assertEqual(self.read(out), whole)
        local_manifest, cluster_manifest = json.loads(self.read(self.local, "manifest.json")), json.loads(self.read(out, "manifest.json"))
        self.assertEqual(cluster_manifest["run"], local_manifest["run"])
        self.assertEqual(cluster_manifest["commit"], local_manifest["commit"])

        # A second run into the folder is refused; one cut short is finished by --resume.
        again = self.dask(out)
        self.assertEqual(again.returncode, 2)
        self.assertIn("--resume", again.stderr)
        lines = whole.splitlines(keepends=True)
        with open(os.path.join(out, "games.jsonl"), "w", encoding="utf-8") as f:
            f.write("".join(lines[:2] + lines[4:9] + lines[12:]))
        resumed = self.dask(out, "--resume")
        self.assertEqual(resumed.returncode, 0, resumed.stdout + resumed.stderr)
        self.assertIn("5 of 5 games", resumed.stdout)
        self.assertEqual(self.read(out), whole)

        # A folder the local binary began is finished on the cluster.
        begun = os.path.join(self.root, "begun")
        shutil.copytree(self.local, begun)
        with open(os.path.join(begun, "games.jsonl"), "w", encoding="utf-8") as f:
            f.write("".join(lines[3:10]))
        finished = self.dask(begun, "--resume")
        self.assertEqual(finished.returncode, 0, finished.stdout + finished.stderr)
        self.assertEqual(self.read(begun), whole)

    def test_duplicates_and_refused_flags_write_nothing(self):
        out = os.path.join(self.root, "duplicate")
        os.makedirs(out)
        shutil.copy(os.path.join(self.local, "manifest.json"), out)
        line = self.read(self.local).splitlines(keepends=True)[0]
        with open(os.path.join(out, "games.jsonl"), "w", encoding="utf-8") as f:
            f.write(line + line)
        finished = self.dask(out, "--resume")
        self.assertEqual(finished.returncode, 2)
        self.assertIn("games.jsonl:2: a second line for level 1, seed 6", finished.stderr)
        self.assertEqual(self.read(out), line + line)

        bad = os.path.join(self.root, "bad")
        refused = subprocess.run([SCRIPT, "--scheduler", self.address, "--sushi", SUSHI, "--balance", "1", "--players", "2",
                                  "--set", "MasterData.laneSpeed=-1", "--out", bad], capture_output=True, text=True)
        self.assertEqual(refused.returncode, 2)
        self.assertIn("MasterData.laneSpeed", refused.stderr)
        self.assertFalse(os.path.exists(bad))


if __name__ == "__main__":
    SUSHI = os.path.abspath(sys.argv.pop(1))
    unittest.main()
