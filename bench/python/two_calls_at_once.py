"""Two calls at once with different settings: one waits 3 s for its page, the other reads the
demo's sites with another store and another rate. Prints the other call's wall time."""

import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

import metaweave

server = subprocess.Popen([sys.argv[1], "--delay", "3000"], stdout=subprocess.PIPE, text=True)
lines = [server.stdout.readline().strip() for _ in range(8)]
slow = dict(line.split("=", 1) for line in lines[1:])["METAWEAVE_HMDB_SITE"]
try:
    with tempfile.TemporaryDirectory() as folder:
        slow_call = threading.Thread(target=lambda: metaweave.lookup(
            "hmdb", ["HMDB0000122"], sites={"hmdb": slow}, cache=Path(folder) / "slow",
            progress=False, frames=False))
        started = time.monotonic()
        slow_call.start()
        time.sleep(0.3)  # the slow call is waiting for its page
        start = time.monotonic()
        metaweave.lookup("hmdb", ["HMDB0000064"], demo=True, rate=50, cache=Path(folder) / "fast",
                         progress=False, frames=False)
        other = time.monotonic() - start
        slow_call.join()
        whole = time.monotonic() - started
    print("two calls at once, other settings (one on a page answered after 3 s):")
    print(f"  the other call        {other:6.2f} s   (the slow one {whole:.2f} s)")
finally:
    server.terminate()
    server.wait()
