"""Figures for the Python module (not a test): 1000 separate cached 3-resistor E96
calls against one call with the 1000 targets, 4-resistor E96 calls on 1 and 8
threads, and how soon SIGINT becomes KeyboardInterrupt during a cold table build."""
import os, signal, threading, time
import ohmpair
targets = [1000 + i * 37.3 for i in range(1000)]
ohmpair.networks(4700, resistors=3, series="E96")  # tables built
def best(f, n=5):
    t = []
    for _ in range(n):
        s = time.perf_counter(); f(); t.append(time.perf_counter() - s)
    return min(t)
one = best(lambda: ohmpair.networks(targets, resistors=3, series="E96"))
sep = best(lambda: [ohmpair.networks(t, resistors=3, series="E96") for t in targets])
print(f"3R E96: one call 1000 targets {one*1e3:.1f} ms, 1000 calls {sep*1e3:.1f} ms, ratio {sep/one:.2f}")
ohmpair.networks(4700, resistors=4, series="E96")
def work(k, base):
    for i in range(k): ohmpair.networks(1000 + 13.7 * (base + i), resistors=4, series="E96")
def threaded(n, per):
    ts = [threading.Thread(target=work, args=(per, j * per)) for j in range(n)]
    s = time.perf_counter(); [t.start() for t in ts]; [t.join() for t in ts]
    return time.perf_counter() - s
for _ in range(3):
    t1 = threaded(1, 32); t8 = threaded(8, 32)
    print(f"4R E96: 32 calls on 1 thread {t1:.3f} s; 8 threads x 32 calls {t8:.3f} s; throughput {8*t1/t8:.2f}x")
lates = []
for k in range(5):
    sent = []
    def interrupt():
        sent.append(time.perf_counter()); os.kill(os.getpid(), signal.SIGINT)
    threading.Timer(0.2, interrupt).start()
    try:
        # a cold 4-resistor E192 table build: one long step
        ohmpair.networks([4700] * 50, resistors=4, series="E192", exclude=[1.01 + k])
    except KeyboardInterrupt:
        lates.append((time.perf_counter() - sent[0]) * 1e3)
print("SIGINT to KeyboardInterrupt, ms:", ", ".join(f"{x:.1f}" for x in lates))
