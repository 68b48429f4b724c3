# Read by CTest before it runs any test: a KESTOVA_DPI of the shell's would change
# every window's size. The tests that want a scale set their own.
unset(ENV{KESTOVA_DPI})
