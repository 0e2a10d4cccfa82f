"""Contact sheet."""

def render(*a):
    pass
